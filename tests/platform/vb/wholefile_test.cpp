// Whole-file writes: exclusive creation, replacement through a renamed
// temporary file, and what each leaves behind when it fails.
#include "vb/wholefile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "error_of.h"
#include "vb/error.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vbwholeXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::set<std::string> Names() const {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_)) n.insert(e.path().filename());
        return n;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir_;
};

TEST_F(WholeFile, NewFilesNeverTakeAnExistingNameAndReplacementsLeaveNoTemporary) {
    std::ofstream(dir_ + "/11111111") << "earlier run";
    std::vector<std::string> names = {"11111111", "22222222"};
    std::size_t next = 0;
    const std::string made = CreateNewFile(
        dir_, [&] { return names[next++]; }, TextFileBytes({"Año", ""}));
    EXPECT_EQ(made, dir_ + "/22222222");
    EXPECT_EQ(Read(made), "A\xF1o\r\n\r\n");
    EXPECT_EQ(Read(dir_ + "/11111111"), "earlier run");

    // Replaced whole through a path with Windows separators.
    ReplaceWholeFile(dir_ + "\\11111111", "new");
    ReplaceWholeFile(dir_ + "\\NUEVO.TXT", "");
    EXPECT_EQ(ReadWholeFile(dir_ + "/11111111"), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"11111111", "22222222", "NUEVO.TXT"}));
}

// New files get what the user's umask allows; a rewritten file keeps the
// permissions it had, however they were set.
TEST_F(WholeFile, PermissionsFollowTheUmaskAndSurviveARewrite) {
    auto mode = [&](const std::string& name) {
        return fs::status(dir_ + "/" + name).permissions() & fs::perms::all;
    };
    const mode_t old = ::umask(077);
    CreateNewFile(dir_, [] { return "NUEVO"; }, "a");
    ReplaceWholeFile(dir_ + "/Mens.txt", "a");
    std::ofstream(dir_ + "/ABIERTO") << "x";
    fs::permissions(dir_ + "/ABIERTO", fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
    ReplaceWholeFile(dir_ + "/ABIERTO", "b");
    ::umask(022);
    ReplaceWholeFile(dir_ + "/Mens.txt", "b");
    ReplaceWholeFile(dir_ + "/OTRO", "b");
    ::umask(old);
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const auto r = fs::perms::group_read | fs::perms::others_read;
    EXPECT_EQ(mode("NUEVO"), rw);
    EXPECT_EQ(mode("Mens.txt"), rw);
    EXPECT_EQ(mode("ABIERTO"), rw | r);
    EXPECT_EQ(mode("OTRO"), rw | r);
    EXPECT_EQ(ReadWholeFile(dir_ + "/ABIERTO"), "b");
}

TEST_F(WholeFile, FailuresRaiseTheirNumberAndLeaveNothing) {
    const std::string missing = dir_ + "/no/such";
    EXPECT_EQ(ErrorOf([&] { CreateNewFile(missing, [] { return "x"; }, "a"); }), kPathNotFound);
    EXPECT_EQ(ErrorOf([&] { ReplaceWholeFile(missing + "/x", "a"); }), kPathNotFound);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir_ + "/x"); }), kFileNotFound);
    // A folder standing where the file should be: the old entry stays.
    fs::create_directory(dir_ + "/carpeta");
    EXPECT_NE(ErrorOf([&] { ReplaceWholeFile(dir_ + "/carpeta", "a"); }), 0);
    EXPECT_EQ(Names(), (std::set<std::string>{"carpeta"}));
    EXPECT_TRUE(fs::is_directory(dir_ + "/carpeta"));
}

// What lies at the name is never taken over: a FIFO is refused at once, a
// link is refused or followed as asked (the link stays), a file the user may
// not write is left as it was, and a file of another user stays that user's.
TEST_F(WholeFile, WhatLiesAtTheNameIsNeverTakenOver) {
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    EXPECT_EQ(ErrorOf([&] { ReplaceWholeFile(fifo, "a"); }), kPathFileAccess);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(fifo); }), kPathFileAccess);
    EXPECT_TRUE(fs::is_fifo(fifo));

    std::ofstream(dir_ + "/destino") << "old";
    fs::create_symlink("destino", dir_ + "/enlace");
    EXPECT_EQ(ErrorOf([&] { ReplaceWholeFile(dir_ + "/enlace", "new"); }), kPathFileAccess);
    EXPECT_EQ(Read(dir_ + "/destino"), "old");
    ReplaceWholeFile(dir_ + "/enlace", "new", Links::Follow);
    EXPECT_TRUE(fs::is_symlink(dir_ + "/enlace"));
    EXPECT_EQ(Read(dir_ + "/destino"), "new");

    // As root, a file of another user (made so by chown); otherwise a
    // read-only file of this user's own.
    const std::string ajeno = dir_ + "/ajeno";
    std::ofstream(ajeno) << "theirs";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(ajeno.c_str(), 65534, 65534), 0);
        ReplaceWholeFile(ajeno, "written");
        struct stat st {};
        ASSERT_EQ(::stat(ajeno.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(Read(ajeno), "written");
        // A user who may write root's file but cannot give a new one root's
        // ownership rewrites it in place: it stays root's.
        const std::string compartido = dir_ + "/compartido";
        std::ofstream(compartido) << "shared by all, longer than what replaces it";
        fs::permissions(dir_, fs::perms::all);
        fs::permissions(compartido, fs::perms::all & ~fs::perms::owner_exec &
                                        ~fs::perms::group_exec & ~fs::perms::others_exec);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
            ::_exit(ErrorOf([&] { ReplaceWholeFile(compartido, "ours"); }) == 0 ? 0 : 11);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        ASSERT_EQ(::stat(compartido.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(Read(compartido), "ours");
    } else {
        fs::permissions(ajeno, fs::perms::owner_read);
        try {
            ReplaceWholeFile(ajeno, "written");
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), kPermissionDenied);
            EXPECT_NE(e.Description().find(ajeno), std::string::npos) << e.Description();
        }
        EXPECT_EQ(Read(ajeno), "theirs");
    }
}

}  // namespace
}  // namespace vb
