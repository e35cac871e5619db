// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/IniProfile.h"
#include "platform/linux/StandardErrorReporter.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dayscape {
namespace {

using namespace std::literals;
using test::TempDir;
namespace fs = std::filesystem;

// A Windows-written settings file: CR LF line ends, comments, blank lines, a Windows-1252 "é".
constexpr std::string_view WindowsFile = "; Dayscape settings\r\n"
                                         "\r\n"
                                         "[Pavonet Dayscape]\r\n"
                                         "Mode=WEEKLY\r\n"
                                         "  ; the picture folder\r\n"
                                         "ImageDir = C:\\PICTURES\r\n"
                                         "\r\n"
                                         "[Rendez Vous]\r\n"
                                         "19950307=2/R\xE9union\r\n";

// The two figures that give away a write: a file replaced by a new one gets another inode, a file
// written in place gets another time. Equal values before and after a save therefore mean that the
// file was left alone.
struct StatInfo {
    ino_t inode;
    timespec modified;
};
// The struct is zeroed because EXPECT_EQ does not stop the function: after a failed stat the
// caller gets zeros, not stray memory, and the test is already marked as failed.
StatInfo statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim};
}

// Each row is one whole file and one read from it, so a change to the parsing rules should show up
// here as a named row.
TEST(IniProfileRead, FollowsTheWindowsReadingRules) {
    struct Case {
        const char* what;
        std::string_view file;
        const char* section;
        const char* key;
        // As in the Windows calls, the size includes room for a terminating NUL, so 5 lets through
        // four characters, "0123", and 1 lets through none. It counts characters and not bytes: 3
        // gives two "é", which take four bytes in UTF-8.
        int readSize;
        const char* expected;
        // Rows that leave this out get "dflt", a text that none of the files holds as a value, so
        // a default cannot be mistaken for something found.
        const char* fallback = "dflt";
    };
    // The NUL row needs its sv suffix. Without it the view would be measured up to the first NUL,
    // the file would end after "k=ab", and the row would pass without a NUL ever being read.
    const Case cases[] = {
        {"absent key gives the default", "[S]\nother=1\n", "S", "k", 30, "dflt"},
        {"absent section gives the default", "[T]\nk=1\n", "S", "k", 30, "dflt"},
        {"empty value is not the default", "[S]\nk=\n", "S", "k", 30, ""},
        {"names match without case", "[pAVONET dayscape]\nMODE=weekly\n", "Pavonet Dayscape", "mode", 30, "weekly"},
        {"value cut to read size - 1", "[S]\nk=0123456789\n", "S", "k", 5, "0123"},
        {"read size 1 gives nothing", "[S]\nk=abc\n", "S", "k", 1, ""},
        {"cut counts characters, never splits one", "[S]\nk=\xC3\xA9\xC3\xA9\xC3\xA9\n", "S", "k", 3,
         "\xC3\xA9\xC3\xA9"},
        {"the default is cut too", "", "S", "k", 3, "df"},
        {"the default's trailing spaces are trimmed", "", "S", "k", 30, "dflt", "dflt  "},
        {"only its trailing spaces", "[S]\n", "S", "k", 30, "  d\tf", "  d\tf "},
        {"a default of spaces alone gives nothing", "[S]\n", "S", "k", 30, "", "   "},
        {"a found value keeps what the default would lose", "[S]\nk='v  '\n", "S", "k", 30, "v  ", "dflt  "},
        {"first section of a name wins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", 30, "dflt"},
        {"first key of a name wins", "[S]\nk=1\nK=2\n", "S", "k", 30, "1"},
        {"split at the first equals sign", "[S]\nk = a=b\n", "S", "k", 30, "a=b"},
        {"blanks and tabs trimmed", "\t [ S ]\t\n\t k \t=\t v w \t\n", "S", "k", 30, "v w"},
        {"double quotes removed", "[S]\nk=\" a \"\n", "S", "k", 30, " a "},
        {"single quotes removed", "[S]\nk='a'\n", "S", "k", 30, "a"},
        {"unmatched quotes kept", "[S]\nk=\"a'\n", "S", "k", 30, "\"a'"},
        {"no comment inside a line", "[S]\nk=a ; b\n", "S", "k", 30, "a ; b"},
        {"comment line is no key", "[S]\n;k=1\n", "S", "k", 30, "dflt"},
        {"line without equals ignored", "[S]\nk\nk=2\n", "S", "k", 30, "2"},
        {"key before any section belongs to none", "k=1\n[S]\n", "S", "k", 30, "dflt"},
        {"section name runs to the last bracket", "[a]b]\nk=1\n", "a]b", "k", 30, "1"},
        {"CR alone ends a line", "[S]\rj=1\rk=2\r", "S", "k", 30, "2"},
        {"last line without line end", "[S]\r\nk=2", "S", "k", 30, "2"},
        {"byte order mark skipped", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", 30, "1"},
        {"Windows-1252 read as Unicode", WindowsFile, "Rendez Vous", "19950307", 30, "2/R\xC3\xA9union"},
        {"UTF-8 kept", "[S]\nk=No\xC3\xABl\n", "S", "k", 30, "No\xC3\xABl"},
        {"NUL ends the value", "[S]\nk=ab\0cd\n"sv, "S", "k", 30, "ab"},
    };
    // One service reads all the rows while the file changes under it, so a copy kept from the row
    // before would also make a row fail.
    TempDir dir;
    IniProfileService profile(dir.str());
    for (const Case& c : cases) {
        dir.write("Orbe.INI", c.file);
        EXPECT_EQ(profile.readPrivate(c.section, c.key, c.fallback, c.readSize, "Orbe.INI"), c.expected) << c.what;
    }
}

// A single service lives through the whole test while the disk changes behind it. Each read has to
// notice the present state: file missing, created, edited, saved by another service, removed.
TEST(IniProfileRead, FindsFilesAndSeesEveryChange) {
    TempDir dir;
    IniProfileService profile(dir.path().string()); // the missing "/" is added
    // The expected name ends in a slash, which the later dir.str() + "Orbe.INI" relies on.
    EXPECT_EQ(profile.windowsDirectory(), dir.str());
    EXPECT_EQ(profile.readPrivate("S", "k", "none", 30, "Orbe.INI"), "none") << "missing file";

    // The read above found no file. That absence must not be remembered once the file exists.
    dir.write("Orbe.INI", "[S]\nk=1\n");
    dir.write("WIN.INI", "[intl]\niCountry=49\n");
    EXPECT_EQ(profile.readPrivate("S", "k", "", 30, "Orbe.INI"), "1");
    EXPECT_EQ(profile.readPrivate("S", "k", "", 30, dir.str() + "Orbe.INI"), "1") << "bare and full name agree";
    // readSystem takes no file name and finds WIN.INI in the service's own folder. Size 3 is just
    // enough for the two characters of "49".
    EXPECT_EQ(profile.readSystem("intl", "iCountry", "", 3), "49");

    // Same size, written in place by an editor: the cached copy must not be used.
    dir.write("Orbe.INI", "[S]\nk=2\n");
    EXPECT_EQ(profile.readPrivate("S", "k", "", 30, "Orbe.INI"), "2");
    // Another instance of the program saves.
    IniProfileService other(dir.str());
    ASSERT_TRUE(other.writePrivate("S", "k", "3", "Orbe.INI"));
    EXPECT_EQ(profile.readPrivate("S", "k", "", 30, "Orbe.INI"), "3");
    fs::remove(dir.path() / "Orbe.INI");
    // The last value seen was 3. It must go with the file, and the caller's default takes its
    // place.
    EXPECT_EQ(profile.readPrivate("S", "k", "gone", 30, "Orbe.INI"), "gone");
}

// A failed save goes to the reporter the service was given, naming the file and why; the standard
// error reporter says each distinct line once however often it is told.
TEST(IniProfileWrite, TellsFailuresThroughItsReporterOnce) {
    // Keeps each call, repeats included, so the test sees how often the service speaks and not
    // what a reporter would make of it.
    struct Recording final : Reporter {
        void tellOnce(const std::string& line) override { lines.push_back(line); }
        std::vector<std::string> lines;
    } recording;
    TempDir dir;
    // recording is declared before profile and so is destroyed after it, which matters because the
    // service reports through this very object.
    IniProfileService profile(dir.str(), recording);
    // The line break in the key makes the save fail before any disk trouble is needed. Two equal
    // failures must give two calls: dropping repeats is the reporter's work, not the service's.
    EXPECT_FALSE(profile.writePrivate("Rendez Vous", "bad\nkey", "1/x", "Orbe.INI"));
    EXPECT_FALSE(profile.writePrivate("Rendez Vous", "bad\nkey", "1/x", "Orbe.INI"));
    // ASSERT and not EXPECT, since lines[0] is read next and an empty vector has no such element.
    ASSERT_EQ(recording.lines.size(), 2u);
    EXPECT_NE(recording.lines[0].find(dir.str() + "Orbe.INI"), std::string::npos) << recording.lines[0];
    EXPECT_NE(recording.lines[0].find("cannot be stored"), std::string::npos) << recording.lines[0];

    StandardErrorReporter standardError;
    ::testing::internal::CaptureStderr();
    // The repeats are interleaved on purpose. A reporter that compared a line with just the
    // previous one would print all four; it has to remember each line it has printed.
    for (const std::string& line : {"one"s, "two"s, "one"s, "two"s})
        standardError.tellOnce(line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "one\ntwo\n");
}

// The whole file is compared byte for byte after one save, so a change to a comment, a blank line
// or a line end elsewhere fails the row too.
TEST(IniProfileWrite, ChangesOnlyTheLinesOfItsKey) {
    struct Case {
        const char* what;
        std::string_view before;
        const char* section;
        const char* key;
        const char* value;
        std::string_view after;
    };
    // New lines take the line end the file already uses, and CR LF where it has none yet, as with
    // "[S]" or a lone byte order mark. A key added after an unfinished last line leaves the file
    // unfinished again: "[S]\nk=1" becomes "[S]\nk=1\nj=2". A new section instead closes the old
    // last line and ends its own lines: "k=1" becomes "k=1\r\n[T]\r\nj=2\r\n".
    const Case cases[] = {
        {"new file, in CR LF", "", "Pavonet Dayscape", "ImageDir", "/home/a/",
         "[Pavonet Dayscape]\r\nImageDir=/home/a/\r\n"},
        {"a file of one line without a line end goes on in CR LF", "[S]", "S", "j", "2", "[S]\r\nj=2"},
        {"so does a new section after it", "k=1", "T", "j", "2", "k=1\r\n[T]\r\nj=2\r\n"},
        {"replace keeps comments and CR LF byte for byte", WindowsFile, "pavonet dayscape", "MODE", "YEARLY",
         "; Dayscape settings\r\n\r\n[Pavonet Dayscape]\r\nMode=YEARLY\r\n  ; the picture folder\r\n"
         "ImageDir = C:\\PICTURES\r\n\r\n[Rendez Vous]\r\n19950307=2/R\xE9union\r\n"},
        {"new key after the last key line, in the file's line ends", WindowsFile, "Pavonet Dayscape", "X", "1935",
         "; Dayscape settings\r\n\r\n[Pavonet Dayscape]\r\nMode=WEEKLY\r\n  ; the picture folder\r\n"
         "ImageDir = C:\\PICTURES\r\nX=1935\r\n\r\n[Rendez Vous]\r\n19950307=2/R\xE9union\r\n"},
        {"new section at the end, after a line end", "[S]\rk=1", "T", "j", "2", "[S]\rk=1\r[T]\rj=2\r"},
        {"new key on a last line without line end", "[S]\nk=1", "S", "j", "2", "[S]\nk=1\nj=2"},
        {"new key into a section without keys", "[S]\n; none\n[T]\n", "S", "j", "2", "[S]\nj=2\n; none\n[T]\n"},
        {"the whole old value gives way, blanks and quotes too; the key and what stands before = stay",
         "[S]\n k = \"old\" \n", "S", "k", "new", "[S]\n k =new\n"},
        {"a value written again and again keeps one blank", "[D]\nT=   0\n", "D", "T", " 1", "[D]\nT= 1\n"},
        {"empty value filled in", "[S]\nk=\nj=1\n", "S", "k", "v", "[S]\nk=v\nj=1\n"},
        {"first of duplicate sections and keys", "[S]\nk=1\nk=2\n[S]\nk=3\n", "s", "k", "9",
         "[S]\nk=9\nk=2\n[S]\nk=3\n"},
        {"a line break in a value cannot start a new line", "[S]\nk=1\n", "S", "k", "a\n[S]\rb", "[S]\nk=a [S] b\n"},
        {"value stored as UTF-8", "[S]\nk=1\n", "S", "k", "No\xC3\xABl", "[S]\nk=No\xC3\xABl\n"},
        {"byte order mark kept in front", "\xEF\xBB\xBF", "S", "k", "1", "\xEF\xBB\xBF[S]\r\nk=1\r\n"},
        {"an LF file stays LF", "[S]\nk=1\n", "T", "j", "2", "[S]\nk=1\n[T]\nj=2\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so the file made by one row cannot serve as the start of the
        // next.
        TempDir dir;
        // An empty text stands for no file at all, so the first row tests that a save creates the
        // file.
        if (!c.before.empty())
            dir.write("Orbe.INI", c.before);
        IniProfileService profile(dir.str());
        EXPECT_TRUE(profile.writePrivate(c.section, c.key, c.value, "Orbe.INI")) << c.what;
        EXPECT_EQ(dir.read("Orbe.INI"), c.after) << c.what;
    }
}

// Names a file cannot hold are refused with one failure before anything touches the disk: no
// configuration folder is made, and no lock beside the program for a file without a name.
TEST(IniProfileWrite, RefusesWhatCannotBeStoredBeforeTouchingTheDisk) {
    TempDir dir;
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        std::string file;
    };
    const Case cases[] = {
        {"empty file name", "S", "k", ""},
        {"a folder's name", "S", "k", dir.str() + "conf/"},
        {"line break in a key", "S", "a\nb", "Orbe.INI"},
        {"equals sign in a key", "S", "a=b", "Orbe.INI"},
        {"closing bracket in a section", "a]b", "k", "Orbe.INI"},
        {"key that reads as a comment", "S", ";k", "Orbe.INI"},
        {"key that reads as a header", "S", "[k", "Orbe.INI"},
    };
    // The empty file name could lead to the current folder, so the test moves into the temporary
    // one, where a stray file would be seen by the emptiness check at the end. Use EXPECT and not
    // ASSERT until the folder is set back: an early return would leave the later tests running in
    // a folder that is gone.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    // "conf" does not exist, so a service that made its folder before checking the names would
    // leave it behind. The empty string covers a service given no folder.
    for (const std::string& folder : {dir.str() + "conf", std::string()}) {
        IniProfileService profile(folder, IniProfileService::Limits{});
        for (const Case& c : cases) {
            // The refusals are expected, so their messages are taken off the test output and
            // dropped; the kind of failure is what counts here.
            testing::internal::CaptureStderr();
            EXPECT_FALSE(profile.writePrivate(c.section, c.key, "1", c.file)) << c.what;
            testing::internal::GetCapturedStderr();
            // A false result alone would also come from a missing folder, as in the "conf/" row.
            // The kind shows that the name itself was the reason.
            EXPECT_EQ(profile.lastWriteFailure().kind, WriteFailure::Kind::BadName) << c.what;
        }
    }
    fs::current_path(before);
    // The iterator in the message is dereferenced just when the check has failed, that is, when
    // the folder has an entry to name. In an empty folder it would be an end iterator, which must
    // not be dereferenced.
    EXPECT_TRUE(fs::is_empty(dir.path())) << fs::directory_iterator(dir.path())->path();
}

TEST(IniProfileWrite, RoundTripsTextOfEitherEncoding) {
    TempDir dir;
    dir.write("Orbe.INI", WindowsFile);
    IniProfileService profile(dir.str());
    // A Unicode note written into a Windows-1252 file: both read back as written.
    ASSERT_TRUE(profile.writePrivate("Rendez Vous", "19951225", "1/No\xC3\xABl", "Orbe.INI"));
    // Windows-1252 has the "ë" of this value, so the file can keep its encoding and the old "é"
    // stays the single byte E9. With a character it lacks, the whole file would turn into UTF-8
    // and the byte check below would no longer hold.
    EXPECT_EQ(profile.readPrivate("Rendez Vous", "19951225", "", 255, "Orbe.INI"), "1/No\xC3\xABl");
    EXPECT_EQ(profile.readPrivate("Rendez Vous", "19950307", "", 255, "Orbe.INI"), "2/R\xC3\xA9union");
    EXPECT_NE(dir.read("Orbe.INI").find("19950307=2/R\xE9union\r\n"), std::string::npos)
        << "the other line keeps its bytes";

    // Writing what is already there, even in another encoding or through quotes, leaves the file alone.
    dir.write("Orbe.INI", std::string(WindowsFile) + "[Q]\nk='v'\n");
    // Taken after the file was set up again, so that nothing but the two saves lies between the
    // two readings.
    const StatInfo before = statOf(dir.str() + "Orbe.INI");
    EXPECT_TRUE(profile.writePrivate("Rendez Vous", "19950307", "2/R\xC3\xA9union", "Orbe.INI"));
    // Three things differ in bytes but not in meaning: the case of the section, the case of the
    // key, and the quotes round the stored v. The comparison has to be made on values as they are
    // read.
    EXPECT_TRUE(profile.writePrivate("q", "K", "v", "Orbe.INI"));
    const StatInfo after = statOf(dir.str() + "Orbe.INI");
    EXPECT_EQ(before.inode, after.inode);
    EXPECT_EQ(before.modified.tv_nsec, after.modified.tv_nsec);
}

TEST(IniProfileWrite, CreatesTheFolderKeepsModeAndLinks) {
    TempDir dir;
    // No level of this path exists yet. The service's own folder is made on a save, while the
    // folder in a full file name is not, as FailsCleanlyAndSaysSoOnce checks.
    IniProfileService fresh(dir.str() + "a/b/dayscape");
    ASSERT_TRUE(fresh.writePrivate("S", "k", "1", "Orbe.INI"));
    EXPECT_EQ(dir.read("a/b/dayscape/Orbe.INI"), "[S]\r\nk=1\r\n");

    // The settings file links to a file elsewhere: the link stays, its target gets the value.
    const std::string target = dir.write("elsewhere/real.ini", "[S]\nk=1\n");
    // Narrower than the mode a new file usually gets, so a replacement that forgot to copy the old
    // mode would show up below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(dir.path() / "conf");
    // The relative target counts from the link's folder, conf, and not from the current folder, so
    // following it needs the link's own location.
    fs::create_symlink("../elsewhere/real.ini", dir.path() / "conf/Orbe.INI");
    IniProfileService linked(dir.str() + "conf/");
    ASSERT_TRUE(linked.writePrivate("S", "k", "2", "Orbe.INI"));
    // Renaming a new file onto the link's name would replace the link itself, so the save has to
    // go to the place the link leads to.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "conf/Orbe.INI"));
    EXPECT_EQ(dir.read("elsewhere/real.ini"), "[S]\nk=2\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(linked.readPrivate("S", "k", "", 30, "Orbe.INI"), "2");
}

TEST(IniProfileWrite, FailsCleanlyAndSaysSoOnce) {
    TempDir dir;
    const std::string settings = dir.write("Orbe.INI", WindowsFile);
    IniProfileService profile(dir.str());

    // The settings file's folder has vanished: nothing is created anywhere.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.writePrivate("S", "k", "1", dir.str() + "gone/Orbe.INI"));
    // Another key but the same file and the same cause, which must give the same line and so no
    // second message.
    EXPECT_FALSE(profile.writePrivate("S", "j", "2", dir.str() + "gone/Orbe.INI"));
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_NE(told.find("gone/Orbe.INI"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "the same failure is told once: " << told;

    // A folder where the file should be: reads give defaults, a write fails, the folder is untouched.
    fs::create_directories(dir.path() / "WIN.INI/inside");
    EXPECT_EQ(profile.readSystem("intl", "iCountry", "", 3), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.writePrivate("Desktop", "TileWallPaper", "0", dir.str() + "WIN.INI"));
    told = testing::internal::GetCapturedStderr();
    // A message has already been told for another file; this one differs and must still come
    // through.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_TRUE(fs::exists(dir.path() / "WIN.INI/inside"));

    // The disk fills up during the write (a file size limit stands in for it), in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error,
        // which is what the service has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // The old file has 141 bytes and fits under 200; with 1000 more for the new value it does
        // not, so the write breaks off partway.
        rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        IniProfileService inChild(dir.str());
        // The exit code is turned round: 0 means that the save reported its failure. _exit leaves
        // at once, so the child neither runs on into the rest of the test nor removes the folder
        // it shares with the parent.
        _exit(inChild.writePrivate("Rendez Vous", "19950308", std::string(1000, 'x'), "Orbe.INI") ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write must report its failure";
    // The old text must survive whole, which it could not if the new text were written over it in
    // place.
    EXPECT_EQ(dir.read("Orbe.INI"), WindowsFile);
    EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}, {"WIN.INI"}), std::vector<std::string>{});

    if (geteuid() != 0) { // the owner of every file can write in a read-only folder
        // Files can still be opened but none can be created or renamed here. The settings file
        // itself stays writable, so a save that succeeded would have overwritten it in place.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(profile.writePrivate("Pavonet Dayscape", "Mode", "YEARLY", settings));
        // Write permission has to come back, or the files in the temporary folder could not be
        // deleted.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(dir.read("Orbe.INI"), WindowsFile);
    }
}

// Whenever the kill comes, the file must be one complete version, older or newer. The key "last"
// stands behind the big value, so a file cut short would lose it.
TEST(IniProfileWrite, KilledWriterLeavesAWholeFile) {
    TempDir dir;
    // Three million bytes make each save slow enough for the kill to have a good chance of landing
    // inside one.
    const std::string big(3'000'000, 'n');
    dir.write("Orbe.INI", "[S]\nfirst=1\nbig=" + big + "\nlast=1\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IniProfileService writer(dir.str());
        // This loop has no end of its own: the kill below stops the child, so the parent must not
        // return before it gets there.
        for (int i = 0;; ++i)
            writer.writePrivate("S", "counter", std::to_string(i), "Orbe.INI");
    }
    // Long enough for the child to finish at least one save. Without one, the file would be whole
    // merely because nothing had happened, which the counter check below rules out.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(child, SIGKILL);
    // Reading starts after the child is really gone, so no write can still be under way.
    waitpid(child, nullptr, 0);

    IniProfileService reader(dir.str());
    // The size must exceed the value's length by at least one, or the read would cut it and the
    // comparison would fail.
    EXPECT_EQ(reader.readPrivate("S", "big", "", 4'000'000, "Orbe.INI"), big);
    EXPECT_EQ(reader.readPrivate("S", "last", "", 30, "Orbe.INI"), "1");
    EXPECT_NE(reader.readPrivate("S", "counter", "none", 30, "Orbe.INI"), "none") << "some writes went through";
    // The next save clears what the killed writer left behind.
    ASSERT_TRUE(reader.writePrivate("S", "counter", "next", "Orbe.INI"));
    EXPECT_EQ(test::LeftBehind(dir.path(), {"Orbe.INI"}), std::vector<std::string>{});
}

// Each save takes in the file and puts out a new version, so two writers without an agreement
// would each drop keys the other had just added. The key names, 0_0 to 1_59, are all different, so
// each loss shows in the count.
TEST(IniProfileWrite, TwoInstancesSavingAtOnceLoseNothing) {
    TempDir dir;
    dir.write("Orbe.INI", "[Rendez Vous]\n");
    constexpr int Writes = 60;
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Built after the fork, so the two children share no service state and meet just
            // through the files, as two running programs do.
            IniProfileService instance(dir.str());
            bool ok = true;
            // The save stands on the left of && so that it runs even after an earlier one has
            // failed. The other way round, the first failure would skip all the rest.
            for (int i = 0; i < Writes; ++i)
                ok = instance.writePrivate("Rendez Vous", std::to_string(who) + "_" + std::to_string(i), "1/x",
                                           "Orbe.INI") &&
                     ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waiting starts when both children are running; waiting inside the first loop would make them
    // save one after the other.
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniProfileService reader(dir.str());
    int found = 0;
    for (int who = 0; who < 2; ++who) {
        for (int i = 0; i < Writes; ++i)
            found += reader.readPrivate("Rendez Vous", std::to_string(who) + "_" + std::to_string(i), "", 30,
                                        "Orbe.INI") == "1/x";
    }
    EXPECT_EQ(found, 2 * Writes);
}

TEST(IniProfileWrite, DamagedFilesReadDefaultsAndKeepTheirLines) {
    // The seed is fixed and the C++ standard defines this generator's sequence, so a failing noise
    // file comes back the same on the next run.
    std::mt19937 random(7);
    std::string noise(200'000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string hugeLine(10'000'000, 'z');
    // The s suffix keeps the NULs of the first text. They split both the section name and the key,
    // so that file counts as having neither.
    const std::string cases[] = {
        "\0\0\0[Pavonet Dayscape\0]\0Mode\0=WEEKLY\0\n"s,
        noise,
        hugeLine + "\n" + hugeLine,
        "[Pavonet Dayscape]\nMode=" + hugeLine + "\n",
    };
    for (const std::string& bytes : cases) {
        TempDir dir;
        dir.write("Orbe.INI", bytes);
        IniProfileService profile(dir.str());
        EXPECT_EQ(profile.readPrivate("Pavonet Dayscape", "X", "0", 30, "Orbe.INI"), "0");
        const std::string mode = profile.readPrivate("Pavonet Dayscape", "Mode", "Monthly", 30, "Orbe.INI");
        // The huge value is found and cut to 30 - 1 = 29 characters; the other files give the
        // default. The message is cut as well, so a failure does not print millions of characters.
        EXPECT_TRUE(mode == "Monthly" || mode == std::string(29, 'z')) << mode.substr(0, 40);
        ASSERT_TRUE(profile.writePrivate("Pavonet Dayscape", "X", "1935", "Orbe.INI"));
        EXPECT_EQ(profile.readPrivate("Pavonet Dayscape", "X", "0", 30, "Orbe.INI"), "1935");
        const std::string after = dir.read("Orbe.INI");
        // Every byte of the old file is still there, in order; only the new key was added.
        EXPECT_GE(after.size(), bytes.size());
        // At most 27 bytes may be added: a line end, the header and the key line. A file that
        // already has the section needs less.
        EXPECT_LE(after.size(), bytes.size() + std::string("\n[Pavonet Dayscape]\nX=1935\n").size());
        // Walks the new file and moves on in the old one at each match, so the end is reached
        // exactly when the old bytes appear in order. With old "ab" and new "aXb", kept goes 1, 1,
        // 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < after.size() && kept < bytes.size(); ++i)
            kept += after[i] == bytes[kept];
        EXPECT_EQ(kept, bytes.size());
    }
}

} // namespace
} // namespace dayscape
