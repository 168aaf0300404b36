// Guards a test keeps for the length of a case (header only): a time limit
// that ends the test program when a call waits instead of returning, and a
// limit on the size of the files the process may write.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace pruebas {

// Ends the test program, as a failure and with `aviso` on standard error,
// when the case is still running after `segundos` (a call waiting on a FIFO
// instead of refusing it): the run must not hang.
class Plazo {
  public:
    Plazo(unsigned segundos, const char* aviso) {
        Aviso() = aviso;
        std::signal(SIGALRM, [](int) {
            const char* a = Aviso();
            std::size_t n = 0;
            while (a[n] != '\0') ++n;
            (void)!::write(STDERR_FILENO, a, n);
            (void)!::write(STDERR_FILENO, "\n", 1);
            ::_exit(1);
        });
        ::alarm(segundos);
    }
    ~Plazo() {
        ::alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
    Plazo(const Plazo&) = delete;
    Plazo& operator=(const Plazo&) = delete;

  private:
    static const char*& Aviso() {
        static const char* aviso = "";
        return aviso;
    }
};

// The largest file this process may write, while the object lives: a write
// past it fails (EFBIG) instead of ending the process.
class LimiteDeTamanio {
  public:
    explicit LimiteDeTamanio(rlim_t bytes) : senal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        struct rlimit l = antes_;
        l.rlim_cur = bytes;
        activo_ = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~LimiteDeTamanio() {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeTamanio(const LimiteDeTamanio&) = delete;
    LimiteDeTamanio& operator=(const LimiteDeTamanio&) = delete;
    // False when the limit could not be set (errno says why).
    bool Activo() const { return activo_; }

  private:
    struct rlimit antes_ {};
    void (*senal_)(int);
    bool activo_ = false;
};

}  // namespace pruebas
