/*
 * Runs the preferences store against real files: values are set in memory, Save writes them as
 * JSON to prefs.json, and a second store opened on the same folder shows what reached the disk.
 * The usual order is Open, change, Save. Many of the tests are about files the store cannot use
 * and about saves that fail, where neither the old file nor the values in memory may be lost. The
 * world tests use the static Prefs calls, which work on the current world's store or, without a
 * world, on a hand-over store. Two tests at the end cover the choice of the data folder.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "tests/support/TestWorld.h"

using engine::Prefs;
using engine::PrefsFile;
using engine::PrefsStore;
using testing_support::TempDir;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {
// A file that is missing or cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the next step runs.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
// Expected texts are built from the error number, so the tests follow the platform's own wording.
std::string SystemText(int err) { return std::error_code(err, std::generic_category()).message(); }

// What sits at a path, precise enough to tell whether it was touched: its kind, a link's target, a file's
// bytes (only the size of a big one).
std::string Describe(const fs::path& p) {
    std::error_code ec;
    // Does not follow links: a link to /dev/null is described as a link, so a store that replaced
    // the link with a file would be noticed.
    auto st = fs::symlink_status(p, ec);
    switch (st.type()) {
        case fs::file_type::not_found: return "nothing";
        case fs::file_type::symlink: return "link to " + fs::read_symlink(p).string();
        case fs::file_type::directory: return "directory";
        case fs::file_type::fifo: return "fifo";
        case fs::file_type::regular: {
            auto size = fs::file_size(p);
            return "file of " + std::to_string(size) + " bytes: " + (size < 4096 ? ReadFile(p) : "");
        }
        default: return "other";
    }
}

// Whether the written file holds `"key": text` as one whole member.
bool HoldsMember(const std::string& written, const std::string& key, const std::string& text) {
    std::string member = "\"" + key + "\": " + text;
    auto at = written.find(member);
    // The character after the match matters: without it, a search for 2147483648 would also accept
    // 21474836480. A match at the very end is refused too, because a whole object still has its
    // closing brace to come.
    if (at == std::string::npos || at + member.size() >= written.size()) return false;
    char next = written[at + member.size()];
    return next == ',' || next == '\n';
}

// With exceptions switched off, damaged text gives a discarded value, for which checks such as
// is_object are simply false.
nlohmann::json ReadJson(const fs::path& p) { return nlohmann::json::parse(ReadFile(p), nullptr, false); }

class PrefsTest : public ::testing::Test {
protected:
    // No test leaves preferences behind for the next one: worlds end theirs, and the hand-over store is empty.
    void TearDown() override {
        // These calls look at the static Prefs, not at the store member below. A test that leaves
        // the hand-over store open fails here.
        EXPECT_EQ(Prefs::fileState(), PrefsFile::None);
        EXPECT_TRUE(Prefs::filePath().empty());
    }
    fs::path file() const { return dir.path() / "prefs.json"; }
    fs::path damagedCopy() const { return dir.path() / "prefs.json.damaged"; }
    // Declared before the store, so the folder outlives the store that works in it.
    TempDir dir;
    PrefsStore store;
};
}  // namespace

TEST_F(PrefsTest, RoundTripThroughTheFile) {
    store.Open(dir.str());
    // A missing file is a normal first start: reads then return the caller's default.
    EXPECT_EQ(store.fileState(), PrefsFile::Missing);
    EXPECT_FALSE(store.HasKey("playCount"));
    EXPECT_EQ(store.GetInt("playCount", 7), 7);
    store.SetInt("playCount", 41);
    store.SetFloat("volume", 0.5f);
    // Quotes must be escaped in the JSON text, and the last two bytes are one UTF-8 letter that
    // has to come through unchanged.
    store.SetString("name", "Panda \"P\" \xc3\xa9");
    ASSERT_TRUE(store.Save());

    auto j = ReadJson(file());
    EXPECT_EQ(j["playCount"], 41);
    EXPECT_EQ(j["name"], "Panda \"P\" \xc3\xa9");

    // Shares no memory with the first store, so whatever it returns was read from the file.
    PrefsStore again;
    again.Open(dir.str());
    EXPECT_EQ(again.fileState(), PrefsFile::Loaded);
    EXPECT_EQ(again.GetInt("playCount"), 41);
    // FindInt returns nullopt for a key without an int value, where GetInt would return a default
    // that looks like a stored value.
    EXPECT_EQ(again.FindInt("playCount"), 41);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);
    EXPECT_EQ(again.GetString("name"), "Panda \"P\" \xc3\xa9");
    // A value of another type reads as the default.
    EXPECT_EQ(again.GetInt("name", -1), -1);
    EXPECT_EQ(again.FindInt("volume"), std::nullopt);
    EXPECT_EQ(again.GetString("playCount", "none"), "none");
}

TEST_F(PrefsTest, FloatsReadBackBitForBitAndStayFloats) {
    // 2, 0 and 16777216 are whole numbers that would turn into ints if written without a fraction
    // or exponent. The others need enough digits, or lie at the limits of the float range.
    const float cases[] = {2.0f, 0.1f, -0.5f, 1e20f, 3.0e-30f, FLT_MAX, -FLT_MAX, FLT_MIN, 0.0f, 16777216.0f};
    for (float f : cases) {
        PrefsStore s;
        s.Open(dir.str());
        s.SetFloat("f", f);
        ASSERT_TRUE(s.Save());
        EXPECT_TRUE(ReadJson(file())["f"].is_number_float()) << ReadFile(file());
        PrefsStore back;
        back.Open(dir.str());
        // Compared exactly, since a value that is merely close would mean digits were lost in the
        // text. The default of -1 is not among the cases, so it cannot pass for a value that was
        // read.
        EXPECT_EQ(back.GetFloat("f", -1.0f), f) << ReadFile(file());
        EXPECT_EQ(back.FindInt("f"), std::nullopt);
    }
}

TEST_F(PrefsTest, FloatsThatCannotBeSavedAreRefused) {
    store.Open(dir.str());
    store.SetFloat("volume", 0.25f);
    // JSON has no notation for infinity or NaN. The store refuses them on setting, so the earlier
    // 0.25 stays and the later save is not spoilt.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        // A fresh capture for each value, so that one warning cannot satisfy the check for the
        // next.
        engine::ScopedLogCapture cap;
        store.SetFloat("volume", bad);
        EXPECT_TRUE(cap->Contains("Not storing 'volume'")) << bad;
        EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    }
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadJson(file())["volume"], 0.25);
}

// Every kind of unusable file the player's folder may hold: what the store makes of it, what it says, and
// whether the next save replaces it (keeping damaged content aside) or leaves it exactly as it was.
TEST_F(PrefsTest, DamagedAndUnusableFilesAreNeverLost) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        PrefsFile state;
        std::string says;  // part of the warning and of fileProblem()
        bool replaced;     // false: left as it is
        bool keepsCopy;    // the replaced bytes are kept as prefs.json.damaged
    };
    // The closure keeps its own copy of the text, because it runs long after this call. A
    // std::string also carries the NUL byte in the binary case, which a plain C string would cut
    // off.
    auto text = [](std::string t) { return [t](const fs::path& p) { WriteFile(p, t); }; };
    // Three outcomes. Damaged content is replaced but kept aside: for the cut-off {"playCount": 4
    // both flags are true. An empty or blank file is replaced without a copy, as there is nothing
    // to keep. Whatever is not a regular file, or cannot be read, is left in place.
    const Case cases[] = {
        {"bad JSON", text("{\"playCount\": 4"), PrefsFile::Damaged, "is damaged", true, true},
        {"one invalid UTF-8 byte", text("{\"name\": \"Pand\xff\", \"playCount\": 4}"), PrefsFile::Damaged,
         "invalid string: ill-formed UTF-8", true, true},
        {"a number too large for JSON", text("{\"volume\": 1e400, \"playCount\": 4}"), PrefsFile::Damaged,
         "number overflow", true, true},
        {"not an object", text("[1, 2, 3]"), PrefsFile::Damaged, "does not hold a JSON object", true, true},
        {"a lone number", text("4"), PrefsFile::Damaged, "does not hold a JSON object", true, true},
        {"trailing garbage", text("{\"playCount\": 4} x"), PrefsFile::Damaged, "is damaged", true, true},
        {"binary garbage", text(std::string("\x01\x02\0garbage", 10)), PrefsFile::Damaged, "is damaged", true, true},
        {"empty", text(""), PrefsFile::Empty, "is empty", true, false},
        {"blank", text(" \n\t"), PrefsFile::Empty, "is empty", true, false},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, PrefsFile::NotAFile, "is a directory",
         false, false},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, PrefsFile::NotAFile,
         "is a FIFO", false, false},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, PrefsFile::NotAFile,
         "is a character device", false, false},
        {"a loop of links", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, PrefsFile::Unreadable,
         SystemText(ELOOP), false, false},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone/prefs.json", p); },
         PrefsFile::Unreadable, "is a link to nothing", false, false},
        // A regular file that even root cannot read: reading a process's memory at address 0 fails.
        {"a file that fails to read", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); },
         PrefsFile::Unreadable, SystemText(EIO), false, false},
        {"far too large", [](const fs::path& p) {
             WriteFile(p, "");
             // One byte over the limit is the smallest size that must be refused. Resizing reaches
             // it without writing all those bytes.
             fs::resize_file(p, PrefsStore::kMaxFileBytes + 1);
         },
         PrefsFile::Unreadable, "too large", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        fs::path path = folder.path() / "prefs.json";
        c.make(path);
        std::string before = Describe(path);
        // Read before the store touches anything, and only from a regular file: reading the FIFO
        // would wait for a writer.
        std::string bytes = fs::is_regular_file(fs::symlink_status(path)) ? ReadFile(path) : "";

        PrefsStore s;
        {
            engine::ScopedLogCapture cap;
            s.Open(folder.str());
            EXPECT_EQ(s.fileState(), c.state);
            EXPECT_NE(s.fileProblem().find(c.says), std::string::npos) << s.fileProblem();
            // An assertion rather than an expectation, because the next line takes the first
            // element.
            ASSERT_EQ(cap->Messages(engine::LogType::Warning).size(), 1u);
            std::string warning = cap->Messages(engine::LogType::Warning)[0];
            EXPECT_NE(warning.find(path.string()), std::string::npos) << warning;
            EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
            if (c.keepsCopy) {
                EXPECT_NE(warning.find("prefs.json.damaged"), std::string::npos) << warning;
            }
        }
        // Several of the damaged texts hold a readable playCount of 4. None of it is used: a file
        // is taken whole or not at all.
        EXPECT_FALSE(s.HasKey("playCount"));
        s.SetInt("playCount", 9);
        {
            engine::ScopedLogCapture cap;
            // Leaving an unusable file alone counts as success here: Save returns true and says
            // "Not saving" in the log, without an error.
            EXPECT_TRUE(s.Save()) << s.lastError();
            EXPECT_TRUE(cap->Messages(engine::LogType::Error).empty());
            if (!c.replaced) {
                EXPECT_TRUE(cap->Contains("Not saving"));
            }
        }
        EXPECT_EQ(s.GetInt("playCount"), 9);  // the run goes on with what is in memory
        // Asks about the entry itself, so even a dangling link left under the temporary name would
        // be found.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "prefs.json.tmp")));
        if (c.replaced) {
            EXPECT_EQ(ReadJson(path)["playCount"], 9) << ReadFile(path);
            // With the good file in place the state is Loaded, so it no longer counts as damaged.
            EXPECT_EQ(s.fileState(), PrefsFile::Loaded);
        } else {
            EXPECT_EQ(Describe(path), before);
            EXPECT_EQ(s.fileState(), c.state);
        }
        fs::path copy = folder.path() / "prefs.json.damaged";
        if (c.keepsCopy) {
            EXPECT_EQ(ReadFile(copy), bytes);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(copy)));
        }
    }
}

TEST_F(PrefsTest, OnlyTheLatestDamagedFileIsKept) {
    for (const char* damaged : {"{\"first\": ", "{\"second\": "}) {
        WriteFile(file(), damaged);
        PrefsStore s;
        s.Open(dir.str());
        ASSERT_EQ(s.fileState(), PrefsFile::Damaged);
        // Nothing was set in this store, yet Save writes: a damaged file is reason enough to
        // replace it.
        ASSERT_TRUE(s.Save());
        // In the second round the copy from the first is overwritten, so the older text is gone
        // for good.
        EXPECT_EQ(ReadFile(damagedCopy()), damaged);
    }
    EXPECT_TRUE(ReadJson(file()).is_object());
    // Opening a good file again neither touches nor re-creates the copy.
    PrefsStore s;
    s.Open(dir.str());
    s.SetInt("a", 1);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFile(damagedCopy()), "{\"second\": ");
}

TEST_F(PrefsTest, ADamagedFileIsNotReplacedWhenItsCopyCannotBeKept) {
    WriteFile(file(), "{\"playCount\": 4");
    fs::create_directory(damagedCopy());  // rename cannot put a file over a folder
    store.Open(dir.str());
    store.SetInt("playCount", 1);
    engine::ScopedLogCapture cap;
    // Keeping the copy comes before replacing the file. As the copy cannot be made, the save fails
    // and the damaged file stays where it is.
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.lastError().find("damaged file could not be kept"), std::string::npos) << store.lastError();
    EXPECT_EQ(ReadFile(file()), "{\"playCount\": 4");
    fs::remove(damagedCopy());
    // The same store tries again without a new change, so the failed save must have left both the
    // change and the damaged state pending.
    EXPECT_TRUE(store.Save()) << store.lastError();
    EXPECT_EQ(ReadFile(damagedCopy()), "{\"playCount\": 4");
}

TEST_F(PrefsTest, AFileWithoutReadPermissionIsLeftAlone) {
    WriteFile(file(), "{\"playCount\": 12}");
    fs::permissions(file(), fs::perms::none);
    // Returns 0 when the store leaves the file alone; another number says which step went wrong.
    auto check = [&]() -> int {
        PrefsStore s;
        engine::ScopedLogCapture cap;
        s.Open(dir.str());
        if (s.fileState() != PrefsFile::Unreadable) return 10;
        if (!cap->Contains(SystemText(EACCES))) return 11;
        s.SetInt("playCount", 1);
        // True is the right answer here: the unreadable file is left alone on purpose, which is
        // not a failed save.
        if (!s.Save()) return 12;
        return 0;
    };
    int result = 0;
    if (::geteuid() != 0) {
        result = check();
    } else {
        // Root reads any file, so the check runs in a child that gives up root for the user "nobody".
        fs::permissions(dir.path(), fs::perms::all);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group goes first, since after setuid the process no longer has the right to
            // change it. Status 20 stands apart from the check's own 10 to 12. _exit ends the
            // child without running destructors or exit handlers, so it does not clean up the
            // folder the parent still uses.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(20);
            ::_exit(check());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The exit status means something only if the child ended by itself; a crash by signal
        // must not pass for a result.
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
        if (result == 20)
            GTEST_SKIP() << "running as root and unable to become another user; the same path is covered by the "
                            "cases of DamagedAndUnusableFilesAreNeverLost that root cannot read either";
    }
    EXPECT_EQ(result, 0);
    // Reading is allowed again so that the content can be compared; the check itself ran without
    // any permission on the file.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file()), "{\"playCount\": 12}");
}

TEST_F(PrefsTest, OpeningAFifoNeverWaitsForAWriter) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    // Opening happens on another thread so that a hang can be timed. The future's destructor waits
    // for that thread, so a stuck open has to be released or the test would never end.
    auto opened = std::async(std::launch::async, [&] {
        engine::ScopedLogCapture cap;
        store.Open(dir.str());
    });
    // A blocking open of a FIFO waits for a writer forever; five seconds is far beyond a stat and a log line.
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "opening the preferences hangs on a FIFO";
        // Release the stuck reader so the test ends.
        int fd = ::open(file().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // The store is looked at only after the other thread has finished with it.
    opened.wait();
    EXPECT_EQ(store.fileState(), PrefsFile::NotAFile);
    EXPECT_EQ(Describe(file()), "fifo");
}

TEST_F(PrefsTest, SomethingThatTakesTheFilesPlaceLaterIsNotReplacedEither) {
    store.Open(dir.str());
    store.SetInt("a", 1);
    // Nothing was there when the store was opened, so Save has to look at the path again before it
    // writes. Unlike a folder already found by Open, this one makes the save fail and return
    // false.
    fs::create_directory(file());
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.lastError().find("a directory"), std::string::npos) << store.lastError();
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(file())));
}

// Hand-edited values the store has no type for survive a save as the text they were read from.
TEST_F(PrefsTest, ValuesWithoutATypeAreKeptAsTheyWereRead) {
    struct Case {
        const char* key;
        const char* text;
    };
    // The limits are crossed as narrowly as possible: 2147483648 is one past the largest int. A
    // tiny 1e-50 would become 0 as a float. Forms such as -3.5E+38 show whether the text itself
    // was kept, since writing the number anew could change the letter case or the digits.
    const Case cases[] = {
        {"above float range", "1e39"},
        {"just past the largest float", "3.4028236e38"},
        {"below float range", "-3.5E+38"},
        {"too small for a float", "1e-50"},
        {"past the largest int", "2147483648"},
        {"before the smallest int", "-2147483649"},
        {"past 64 bits", "18446744073709551615"},
        {"a switch", "true"},
        {"nothing", "null"},
    };
    std::string text = "{";
    for (const Case& c : cases) text += std::string("\"") + c.key + "\": " + c.text + ",\n";
    // The first two members are compared as parsed values later, because their layout may change
    // on writing. The last one lies just inside the float range and must be read as an ordinary
    // float.
    text += "\"list\": [1, 2.5e39, \"x\"], \"table\": {\"k\": {\"deep\": -1}}, \"kept as float\": 3.4e38}";
    WriteFile(file(), text);

    store.Open(dir.str());
    ASSERT_EQ(store.fileState(), PrefsFile::Loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.FindInt(c.key), std::nullopt);
        // Integers too large for an int are not offered as floats either; each of these keys reads
        // as the caller's default for every type.
        EXPECT_EQ(store.GetFloat(c.key, -7.0f), -7.0f);
        EXPECT_EQ(store.GetString(c.key, "d"), "d");
    }
    EXPECT_FLOAT_EQ(store.GetFloat("kept as float"), 3.4e38f);
    store.SetInt("playCount", 3);  // something changed: the file is written again
    ASSERT_TRUE(store.Save());
    std::string written = ReadFile(file());
    for (const Case& c : cases)
        EXPECT_TRUE(HoldsMember(written, c.key, c.text)) << c.key << " in\n" << written;
    auto before = nlohmann::json::parse(text);
    auto after = nlohmann::json::parse(written);
    EXPECT_EQ(after["list"], before["list"]);
    EXPECT_EQ(after["table"], before["table"]);
    EXPECT_EQ(after["playCount"], 3);

    // And they survive every later launch too.
    PrefsStore next;
    next.Open(dir.str());
    next.SetInt("playCount", 4);
    ASSERT_TRUE(next.Save());
    std::string rewritten = ReadFile(file());
    for (const Case& c : cases)
        EXPECT_TRUE(HoldsMember(rewritten, c.key, c.text)) << c.key << " in\n" << rewritten;
    // Setting a kept key gives it a type again.
    next.SetFloat("above float range", 1.5f);
    // The new value takes the place of the kept text, so the key can be read as a float.
    EXPECT_EQ(next.GetFloat("above float range"), 1.5f);
}

TEST_F(PrefsTest, SaveReplacesAtomicallyAndKeepsOldFileWhenWritingFails) {
    store.Open(dir.str());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    std::string before = ReadFile(file());
    // A folder where the temporary file should go makes the write fail.
    fs::create_directory(dir.path() / "prefs.json.tmp");
    // Without a new value the store would have nothing to write, and the blocked temporary path
    // would go unnoticed.
    store.SetInt("a", 2);
    {
        engine::ScopedLogCapture cap;
        EXPECT_FALSE(store.Save());
        // Save clears an old temporary file before it writes. A folder cannot be removed that way,
        // so the error names the path and the system's reason.
        EXPECT_NE(store.lastError().find("cannot remove the old " + file().string() + ".tmp: " + SystemText(EISDIR)),
                  std::string::npos)
            << store.lastError();
        // The log line is the file's path followed by the same text lastError returns, so both
        // give the same reason.
        EXPECT_TRUE(cap->Contains("Could not write " + file().string() + ": " + store.lastError()));
    }
    EXPECT_EQ(ReadFile(file()), before);
    EXPECT_EQ(store.GetInt("a"), 2);  // memory keeps the new value
    fs::remove(dir.path() / "prefs.json.tmp");
    // No value is set in between: the change from the failed save is still waiting to be written.
    ASSERT_TRUE(store.Save());
    // A successful save clears the earlier error.
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
    EXPECT_EQ(ReadJson(file())["a"], 2);
}

TEST_F(PrefsTest, AFailedSaveSaysWhy) {
    store.Open(dir.str());
    store.SetInt("a", 1);
    fs::remove_all(dir.path());  // the data folder went away under the running game
    engine::ScopedLogCapture cap;
    EXPECT_FALSE(store.Save());
    // The reason must be the system's own text, both here and in the log.
    EXPECT_NE(store.lastError().find(SystemText(ENOENT)), std::string::npos) << store.lastError();
    EXPECT_TRUE(cap->Contains(SystemText(ENOENT)));
    fs::create_directories(dir.path());
}

TEST_F(PrefsTest, SaveWritesOnlyWhatChangedOrIsMissing) {
    store.Open(dir.str());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    WriteFile(file(), "{\"a\": 5}");  // written by someone else since: an unchanged store leaves it
    // Returns true without writing, so the file holds 5 while memory still holds 1.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(file()), "{\"a\": 5}");
    fs::remove(file());
    ASSERT_TRUE(store.Save());  // gone: written again
    // The value comes from memory: the 5 written from outside was never read.
    EXPECT_EQ(ReadJson(file())["a"], 1);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    store.Open(dir.str());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.Save();
    // Deleting everything is a change like any other: the file is written as an empty object
    // instead of being removed or left with old keys.
    EXPECT_EQ(ReadJson(file()), nlohmann::json::object());
}

// Each world has its own preferences, and its end saves them.
TEST_F(PrefsTest, AWorldsEndSavesAndEndsItsPreferences) {
    {
        TestWorld tw;
        Prefs::Open(dir.str());
        // Compares addresses: Of must return the world's own service, not a copy whose changes
        // would be lost.
        EXPECT_EQ(&Prefs::Of(*tw.world), &tw.world->Service<PrefsStore>());
        EXPECT_EQ(Prefs::filePath(), file().string());
        Prefs::SetInt("playCount", 5);
        // The static call above went to the current world's store, so the value is visible through
        // either route.
        EXPECT_EQ(Prefs::Of(*tw.world).GetInt("playCount"), 5);
    }
    // Nobody called Save; the end of the world wrote the file.
    EXPECT_EQ(ReadJson(file())["playCount"], 5);
    EXPECT_FALSE(Prefs::HasKey("playCount"));  // nothing outlives the world
    EXPECT_TRUE(Prefs::filePath().empty());
    {
        TestWorld next;
        EXPECT_FALSE(Prefs::HasKey("playCount"));  // a new world starts with nothing opened
        EXPECT_EQ(Prefs::fileState(), PrefsFile::None);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp"));
}

TEST_F(PrefsTest, PreferencesOpenedBeforeAWorldAreTakenOverByIt) {
    // There is no world yet, so these values go into the hand-over store, which the world created
    // below takes over.
    Prefs::Open(dir.str());
    Prefs::SetInt("playCount", 41);
    EXPECT_EQ(Prefs::GetInt("playCount"), 41);
    {
        TestWorld tw;
        // The value has not been saved yet, so it can only have come over in memory, not from the
        // file.
        EXPECT_EQ(Prefs::GetInt("playCount"), 41);
        Prefs::SetInt("playCount", 42);
    }
    EXPECT_FALSE(Prefs::HasKey("playCount"));
    // With nothing open, Save succeeds and does nothing, so a program may call it at its end
    // whether or not a world has saved already.
    EXPECT_TRUE(Prefs::Save());  // the program's save after the world: nothing is left to write
    EXPECT_EQ(ReadJson(file())["playCount"], 42);
}

TEST_F(PrefsTest, AFailedSaveAtAWorldsEndIsHandedBackToTheProgram) {
    {
        TestWorld tw;
        Prefs::Open(dir.str());
        Prefs::SetInt("playCount", 3);
        // Blocks the temporary file's place, so the save at the world's end must fail.
        fs::create_directory(dir.path() / "prefs.json.tmp");
        engine::ScopedLogCapture cap;
        // The world is ended by hand while the capture still listens. Left to the end of the
        // block, the capture would go first, as it was declared last, and miss the message.
        tw.world.reset();
        EXPECT_TRUE(cap->Contains("Could not write"));
    }
    // The program sees the reason and may try again.
    EXPECT_EQ(Prefs::GetInt("playCount"), 3);
    {
        engine::ScopedLogCapture cap;
        EXPECT_FALSE(Prefs::Save());
    }
    EXPECT_NE(Prefs::lastError().find(SystemText(EISDIR)), std::string::npos) << Prefs::lastError();
    fs::remove(dir.path() / "prefs.json.tmp");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadJson(file())["playCount"], 3);
    // The save above does not empty the hand-over store. Without this call the store would stay
    // open and TearDown would fail.
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("playCount"));
}

TEST(DataFolder, OverrideWinsOverEnvironment) {
    TempDir a, b;
    // The variable holds for the whole process, so it is removed again at the end of the test.
    setenv(engine::DataFolder::kEnvVar, a.str().c_str(), 1);
    EXPECT_EQ(engine::DataFolder::Resolve(), fs::absolute(a.path()).string());
    auto nested = (b.path() / "x" / "y").string();
    // The variable still names the first folder, so this shows that the argument wins. Neither x
    // nor y exists yet; both are created.
    EXPECT_EQ(engine::DataFolder::Resolve(nested), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    unsetenv(engine::DataFolder::kEnvVar);
}

TEST(DataFolder, AFolderThatCannotBeMadeSaysWhy) {
    TempDir a;
    // A plain file used as a parent folder makes creation fail with ENOTDIR, and the message must
    // pass that reason on.
    WriteFile(a.path() / "plain", "x");
    try {
        engine::DataFolder::Resolve((a.path() / "plain" / "sub").string());
        ADD_FAILURE() << "a folder inside a plain file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(SystemText(ENOTDIR)), std::string::npos) << e.what();
    }
}
