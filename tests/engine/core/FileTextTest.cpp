/*
 * Checks reading a whole file into memory under a byte cap, through both forms of ReadFileText:
 * one returns a FileText with text, error and problem, the other refills a caller's buffer and
 * problem string and returns only the error. The first test covers successful reads and reuse of
 * the buffer, the second walks a table of paths that must be refused with an exact message. Real
 * files, pipes, links and sockets are made in a TempFolder, so a POSIX system is needed.
 */
#include "engine/core/FileText.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using engine::FileText;
using engine::ReadFileText;

TEST(FileText, ReadsRegularFilesWhole) {
    topple::test::TempFolder folder;
    // The length is given because the literal holds a NUL; without it the string would end after
    // "a". Reading with a cap of 5 then shows that a file exactly as large as the cap is accepted.
    const std::string bytes("a\0b\nc", 5);
    const FileText read = ReadFileText(folder.Write("f.json", bytes), 5);
    EXPECT_TRUE(read.Ok()) << read.problem;
    EXPECT_EQ(read.text, bytes);
    EXPECT_EQ(ReadFileText(folder.Write("empty", ""), 0).text, "");

    // A buffer that is read into again keeps its room and holds only the last file.
    std::string buffer(1000, 'x');
    // Starts non-empty to show that a successful read clears it.
    std::string problem = "stale";
    EXPECT_EQ(ReadFileText(folder.Path() / "f.json", 5, buffer, problem), FileText::Error::None);
    EXPECT_EQ(buffer, bytes);
    EXPECT_EQ(problem, "");
    EXPECT_GE(buffer.capacity(), 1000u);
    EXPECT_EQ(ReadFileText(folder.Path() / "missing", 5, buffer, problem), FileText::Error::NotFound);
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(problem, "not found");
}

TEST(FileText, RefusesWhatIsNotASmallRegularFile) {
    topple::test::TempFolder folder;
    const auto file = folder.Write("file", "0123456789");
    const auto fifo = folder.Path() / "fifo";
    // Nothing opens the other end, so a plain blocking open of this pipe for reading would hang
    // the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folder.Path() / "zero";
    // The link is judged by its target, a device that never reaches end of file.
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto socketPath = folder.Path() / "socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding creates the socket's entry in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::filesystem::path path;
        std::uintmax_t cap;
        FileText::Error error;
        const char* problem;
    };
    // The file holds 10 bytes, so a cap of 9 is one too few, and a cap of 0 means no bytes rather
    // than no limit.
    const Case cases[] = {
        {folder.Path() / "missing", 100, FileText::Error::NotFound, "not found"},
        {file / "below", 100, FileText::Error::NotFound,
         "not found: a part of the path is a file, not a directory"},
        {folder.Path(), 100, FileText::Error::NotRegular, "is a directory, not a file"},
        {fifo, 100, FileText::Error::NotRegular, "is a named pipe, not a file"},
        {zero, 100, FileText::Error::NotRegular, "is a device, not a file"},
        {"/dev/null", 100, FileText::Error::NotRegular, "is a device, not a file"},
        {socketPath, 100, FileText::Error::NotRegular, "is a socket, not a file"},
        {file, 9, FileText::Error::TooLarge, "is larger than the 9 bytes allowed"},
        {file, 0, FileText::Error::TooLarge, "is larger than the 0 bytes allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileText read = ReadFileText(c.path, c.cap);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_TRUE(read.text.empty());
    }
    ::close(sock);
    EXPECT_EQ(ReadFileText(file, engine::kStoreFileCap).text, "0123456789");
    // 1,048,577 bytes, one over the cap, which the message gives in MiB instead of bytes.
    EXPECT_EQ(
        ReadFileText(folder.Write("big", std::string((1 << 20) + 1, 'x')), engine::kStoreFileCap).problem,
        "is larger than the 1 MiB allowed");
}

} // namespace
