// zelva-cli cores, ring, add and delete, run as a user runs them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/cp1251.h"
#include "catalogue/catalogue_file.h"
#include "support/failing_fs.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace zelva {
namespace {

using ::testing::HasSubstr;

// Runs the zelva-cli binary at the ZELVA_CLI path with `dir` as its working folder, so a bare file
// name such as BaseRingCores.txt resolves inside the test's own temporary folder.
test::ProcessResult Cli(const std::vector<std::string>& arguments,
                        const std::filesystem::path& dir) {
    return test::RunProcess(ZELVA_CLI, arguments, dir);
}

// Returns the catalogue's raw bytes, so checks compare the exact Windows-1251 text and CRLF line
// ends, not a decoded form.
std::string Catalogue(const test::TempDir& dir) {
    return test::ReadFileBytes(dir / "BaseRingCores.txt");
}

// The first line of `cores` for a catalogue found in the current folder `dir`.
std::string CoresHeader(const test::TempDir& dir) {
    // The path printed is the absolute one built from `dir`, so a relative catalogue name must be
    // shown resolved against the working folder.
    return "Catalogue: " + (dir / "BaseRingCores.txt").string() + " (the current folder's)\n";
}

// A catalogue in Windows-1251, as the file holds it.
const std::string kCatalogue = std::string(
    "[T50-26]\r\nAe = 11.2\r\nAn = 39.6\r\nle = 32\r\nVe = 0.36\r\n\r\n"
    "[кольцо-8]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n"
    "[Ёлка-52]\r\nAe = 5\r\nAn = 6\r\nle = 7\r\nVe = 8\r\n\r\n"
    "[a10]\r\nAe = 9\r\n\r\n"
    "[T50-26]\r\nAe = 99\r\n\r\n"_w1251);

// kCatalogue holds T50-26 twice, and both entries are expected in the list; duplicates are shown,
// not merged. The names are stored in Windows-1251 but must print as UTF-8.
TEST(CliCores, ListsTheNamesInListOrderAsUtf8) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kCatalogue);
    const auto run = Cli({"cores"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, CoresHeader(dir) + "a10\nT50-26\nT50-26\nЁлка-52\nкольцо-8\n");

    // other.txt holds B before A, yet A is listed first: `cores` prints names in its own order,
    // not in file order.
    test::WriteFileBytes(dir / "other.txt", "[B]\r\n[A]\r\n");
    const auto other = Cli({"cores", "--catalogue", "other.txt"}, dir.path());
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out,
              "Catalogue: " + (dir / "other.txt").string() + " (named by --catalogue)\nA\nB\n");
}

TEST(CliCores, MissingCatalogueIsAFileErrorNamingIt) {
    test::TempDir dir;
    // A read (`cores`) and an edit (`delete`) must both fail in the same way when the catalogue is
    // missing. The third case checks that a catalogue named by --catalogue is the one reported.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"cores"},
                                                 {"delete", "T50-26"},
                                                 {"cores", "--catalogue", "elsewhere.txt"}}) {
        const auto run = Cli(args, dir.path());
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.out, "");
        // Only the --catalogue case has three arguments, so the argument count tells which file
        // name the message must contain.
        const std::string file = args.size() == 3 ? "elsewhere.txt" : "BaseRingCores.txt";
        EXPECT_THAT(run.err, HasSubstr(file)) << run.err;
        // Exactly one newline means the error is a single line, with no usage text or trace after
        // it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Failing on a missing catalogue must not create an empty one, not even for `delete`.
    EXPECT_THAT(test::FolderEntries(dir.path()), ::testing::IsEmpty());
}

TEST(CliRing, PrintsTheFourDataOfTheRing) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // The expected values agree with Ae = (D−d)/2·h, An = π·d²/4, le = π·(D+d)/2 and Ve =
    // Ae·le/1000. For 20, 10, 5 these give 5·5 = 25.00, π·100/4 = 78.54, π·15 = 47.12 and
    // 25·47.12/1000 = 1.178. With "20,5" the comma is read as a decimal point: Ae = 10.5/2·5 =
    // 26.25, le = π·15.25 = 47.91 and Ve = 1.258.
    const Case cases[] = {
        {{"ring", "20", "10", "5"}, "Ae = 25.00\nAn = 78.54\nle = 47.1\nVe = 1.178\n"},
        {{"ring", "20,5", "10", "5"}, "Ae = 26.25\nAn = 78.54\nle = 47.9\nVe = 1.258\n"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1];
    }
    // Too few dimensions is a usage error (status 2), not a file error (status 1).
    EXPECT_EQ(Cli({"ring", "20", "10"}, dir.path()).status, 2);
}

TEST(CliRing, RefusesDimensionsThatDescribeNoRing) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> dims;
        const char* message;
    };
    // Each case must exit with status 2, print nothing on stdout and quote the offending text.
    // Equal diameters, empty strings, zero, negative values, trailing junk, inf, nan and a value
    // that overflows a double are all refused.
    const Case cases[] = {
        {{"10", "20", "5"}, "the inner diameter '20' must be smaller than the outer diameter '10'"},
        {{"20", "20", "5"}, "the inner diameter '20' must be smaller"},
        {{"", "", ""}, "the outer diameter must be a positive number: ''"},
        {{"0", "0", "0"}, "the outer diameter must be a positive number: '0'"},
        {{"20", "10", "0"}, "the height must be a positive number: '0'"},
        {{"20", "-10", "5"}, "the inner diameter must be a positive number: '-10'"},
        {{"abc", "10", "5"}, "'abc'"},
        {{"20x", "10", "5"}, "'20x'"},
        {{"inf", "10", "5"}, "'inf'"},
        {{"nan", "10", "5"}, "'nan'"},
        {{"1e999", "10", "5"}, "'1e999'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"ring"};
        args.insert(args.end(), c.dims.begin(), c.dims.end());
        const auto run = Cli(args, dir.path());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// Naming the catalogue with --catalogue lets `add` create it when it does not exist. The second
// `add` then finds the created file in the current folder without the option.
TEST(CliAdd, CreatesTheCatalogueAndAppendsTheDialogsRecords) {
    test::TempDir dir;
    const auto first = Cli({"add", "R20", "--material", "-26", "--dims", "20", "10", "5",
                            "--catalogue", "BaseRingCores.txt"},
                           dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    // Standard output shows the record with LF line ends, while the file stores CRLF and a blank
    // line after each record. The stored name is the given name with the material appended: "R20"
    // plus "-26" gives R20-26.
    EXPECT_EQ(first.out, "[R20-26]\nAe = 25.00\nAn = 78.54\nle = 47.1\nVe = 1.178\n");
    EXPECT_EQ(Catalogue(dir),
              "[R20-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n");

    // Data go in as typed, a comma included; the name is converted.
    const auto second =
        Cli({"add", "Кольцо", "--data", "1,5", "2.50", "3", "4e0", "--material", "-8"}, dir.path());
    ASSERT_EQ(second.status, 0) << second.err;
    const std::string both =
        "[R20-26]\r\nAe = 25.00\r\nAn = 78.54\r\nle = 47.1\r\nVe = 1.178\r\n\r\n" +
        std::string("[Кольцо-8]\r\nAe = 1,5\r\nAn = 2.50\r\nle = 3\r\nVe = 4e0\r\n\r\n"_w1251);
    EXPECT_EQ(Catalogue(dir), both);

    // A name that exists already is refused, naming it: its record could never be chosen.
    const auto again =
        Cli({"add", "R20", "--material", "-26", "--dims", "2", "1", "1"}, dir.path());
    // A duplicate name is a file-level refusal (status 1), and the catalogue keeps the exact bytes
    // of `both`.
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.err, HasSubstr("Сердечник \"R20-26\" уже есть в базе"));
    EXPECT_EQ(Catalogue(dir), both);
    EXPECT_EQ(Cli({"cores"}, dir.path()).out, CoresHeader(dir) + "R20-26\nКольцо-8\n");
    // The folder holds only the catalogue, so no temporary, backup or lock file may remain after
    // successful or refused adds.
    EXPECT_THAT(test::FolderEntries(dir.path()), ::testing::ElementsAre("BaseRingCores.txt"));
}

TEST(CliAdd, RefusesWhatTheDialogRefusesAndLeavesTheFile) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kCatalogue);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Every case is a usage error (status 2) that leaves kCatalogue byte-identical. Cases listed
    // twice check both the message and the escaped quoting of the same input.
    const Case cases[] = {
        {{"add", "", "--material", "-8", "--dims", "1", "2", "3"},
         "Вы забыли перед добавлением ввести название сердечника"},
        {{"add", "a[b", "--material", "-8", "--dims", "1", "2", "3"},
         "Название сердечника не может содержать квадратные скобки [ ]"},
        {{"add", "ab]", "--material", "-8", "--data", "1", "2", "3", "4"}, "квадратные скобки"},
        {{"add", "ab", "--material", "-8", "--dims", "1", "", "3"},
         "Вы забыли перед добавлением ввести все размеры"},
        {{"add", "ab", "--dims", "1", "2", "3"}, "--material"},
        {{"add", "ab", "--material", "-7", "--dims", "1", "2", "3"}, "-7"},
        {{"add", "ab", "--material", "-8"}, "--dims"},
        {{"add", "ab", "--material", "-8", "--dims", "1", "2", "3", "--data", "1", "2", "3", "4"},
         "--data"},
        {{"add", "ab", "--material", "-8", "--dims", "1", "2"}, "--dims"},
        // Control characters are refused and never shown raw; so are names that are not UTF-8
        // or that the catalogue's code page cannot store.
        {{"add", "Ring\r\nAe = 5", "--material", "-8", "--dims", "3", "2", "1"},
         "не может содержать управляющие символы"},
        {{"add", "Ring\r\nAe = 5", "--material", "-8", "--dims", "3", "2", "1"},
         "'Ring\\r\\nAe = 5'"},
        {{"add",
          "Esc\x1B"
          "7x",
          "--material", "-8", "--dims", "3", "2", "1"},
         "'Esc\\x1B7x'"},
        {{"add", "Tab\tname", "--material", "-8", "--dims", "3", "2", "1"}, "'Tab\\tname'"},
        {{"add", "bad\xFF\xC0name", "--material", "-8", "--dims", "3", "2", "1"},
         "not valid UTF-8: 'bad\\xFF\\xC0name'"},
        {{"add", "Ring\xC2\x9B", "--material", "-8", "--dims", "3", "2", "1"}, "'Ring\\u009B'"},
        {{"add", "环形", "--material", "-8", "--dims", "3", "2", "1"},
         "(Windows-1251) cannot store: '环形'"},
        {{"add", "ab", "--material", "\x1B[2J", "--dims", "3", "2", "1"}, "\\x1B[2J"},
        // Names of blanks only name nothing; DEL erases on a terminal; a right-to-left override
        // would show the message backwards.
        {{"add", "   ", "--material", "-8", "--dims", "3", "2", "1"},
         "Вы забыли перед добавлением ввести название сердечника"},
        {{"add", "Ring\x7F", "--material", "-8", "--dims", "3", "2", "1"}, "'Ring\\x7F'"},
        {{"add", "evil\u202Egnp.exe", "--material", "-8", "--dims", "3", "2", "1"},
         "cannot store: 'evil\\u202Egnp.exe'"},
        // Dimensions and data must describe a real ring.
        {{"add", "ab", "--material", "-8", "--dims", "1", "2", "3"},
         "the inner diameter '2' must be smaller than the outer diameter '1'"},
        {{"add", "ab", "--material", "-8", "--data", "1", "abc", "3", "4"},
         "An must be a positive number: 'abc'"},
        {{"add", "ab", "--material", "-8", "--data", "1", "2", "3", "-4"},
         "Ve must be a positive number: '-4'"},
        {{"add", "ab", "--material", "-8", "--data", "", "2", "3", "4"},
         "Ae must be a positive number: ''"},
        {{"add", "ab", "--material", "-8", "--data", "1", "2", "nan", "4"},
         "le must be a positive number: 'nan'"},
    };
    for (const Case& c : cases) {
        const auto run = Cli(c.args, dir.path());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // The message itself may not carry a raw CR, ESC, tab or DEL; each must appear escaped, as
        // the quoted forms in the cases show.
        EXPECT_EQ(run.err.find_first_of("\r\x1B\t\x7F"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\u202E"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(Catalogue(dir), kCatalogue) << c.message;
    }
}

// XR20-8 ends with "R20-8" and sits just before it, so deleting R20-8 must match the whole name
// and not a suffix.
TEST(CliDelete, RemovesTheRecordOfThatNameOnly) {
    test::TempDir dir;
    const std::string xr = "[XR20-8]\r\nAe = 1\r\n\r\n";
    const std::string r = "[R20-8]\r\nAe = 2\r\n\r\n";
    // The last record has a Windows-1251 name, so `delete` must convert its UTF-8 argument before
    // matching. Removing the final record must leave the file ending cleanly after XR20-8.
    const std::string last = std::string("[Последний]\r\nAe = 3\r\n\r\n"_w1251);
    test::WriteFileBytes(dir / "BaseRingCores.txt", xr + r + last);

    auto run = Cli({"delete", "R20-8"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Catalogue(dir), xr + last);

    run = Cli({"delete", "Последний"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Catalogue(dir), xr);

    // An already deleted name, the same name in another case, and a name without its material
    // suffix must all fail with status 1 and leave the file as it is.
    for (const char* missing : {"R20-8", "xr20-8", "XR20"}) {
        run = Cli({"delete", missing}, dir.path());
        EXPECT_EQ(run.status, 1) << missing;
        EXPECT_THAT(run.err, HasSubstr(missing));
        EXPECT_EQ(Catalogue(dir), xr);
    }
}

TEST(CliEdit, TooLargeCatalogueIsListedInPartAndNeverRewritten) {
    test::TempDir dir;
    std::string big;
    // Each record is 27 bytes and each number keeps six digits, so the loop stops at the first
    // size above kCatalogueSizeLimit. The file is therefore just over the limit.
    for (int i = 0; big.size() <= kCatalogueSizeLimit; ++i) {
        big += "[C" + std::to_string(100000 + i) + "-26]\r\nAe = 1.00\r\n\r\n";
    }
    test::WriteFileBytes(dir / "BaseRingCores.txt", big);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", "New", "--material", "-8", "--dims", "3", "2", "1"},
          {"delete", "C100000-26"}}) {
        const auto run = Cli(args, dir.path());
        EXPECT_EQ(run.status, 1) << args[0];
        // Both edits are refused for an oversized file, so rewriting it cannot drop the part that
        // was never loaded.
        EXPECT_THAT(run.err, HasSubstr("добавление и удаление сердечников отключено")) << run.err;
    }
    EXPECT_EQ(Catalogue(dir), big);

    const auto cores = Cli({"cores"}, dir.path());
    EXPECT_EQ(cores.status, 0);
    // Reading still works on an oversized file: `cores` warns that only the first part was loaded,
    // and lists the records from the start of the file.
    EXPECT_THAT(cores.err, HasSubstr("Загружены только сердечники из первых 999999 байт"));
    EXPECT_THAT(cores.out, ::testing::StartsWith(CoresHeader(dir) + "C100000-26\nC100001-26\n"));
}

TEST(CliEdit, CatalogueThatCannotBeRewrittenStaysWhole) {
    const std::vector<std::vector<std::string>> edits = {
        {"add", "New", "--material", "-8", "--dims", "3", "2", "1"}, {"delete", "a10"}};
    const test::FolderFiles files = {{"BaseRingCores.txt", kCatalogue}};
    {
        // Read-only: cannot even be opened for writing, so it is not replaced by a new one.
        const test::ReadOnlyFolder folder(files);
        // The helper can fail to set up its folder in some environments; the test is then skipped
        // instead of failing.
        if (!folder.ok()) GTEST_SKIP() << folder.why();
        for (const auto& args : edits) {
            const auto run = Cli(args, folder.path());
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_THAT(run.err, HasSubstr("cannot open the catalogue 'BaseRingCores.txt'"));
        }
        // A refused open must not replace the file; its bytes are unchanged after both edits.
        EXPECT_EQ(test::ReadFileBytes(folder / "BaseRingCores.txt"), kCatalogue);
    }
    {
        const test::FullFileSystem full(files);
        if (!full.ok()) GTEST_SKIP() << full.why();
        for (const auto& args : edits) {
            const auto run = Cli(args, full.path());
            EXPECT_EQ(run.status, 1) << args[0];
            // On a full disk the message must name the catalogue, and the original file must
            // survive the failed write.
            EXPECT_THAT(run.err, HasSubstr("Disk full while accessing")) << run.err;
            EXPECT_THAT(run.err, HasSubstr("BaseRingCores.txt")) << run.err;
        }
        EXPECT_EQ(test::ReadFileBytes(full / "BaseRingCores.txt"), kCatalogue);
    }
}

TEST(CliAdd, HeldCatalogueIsNotReplaced) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kCatalogue);
    // While another handle holds the catalogue, `add` must fail with status 1 and must not replace
    // the file.
    const test::HeldFile holder(dir / "BaseRingCores.txt");
    ASSERT_TRUE(holder.ok());
    const auto run = Cli({"add", "New", "--material", "-8", "--dims", "3", "2", "1"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Catalogue(dir), kCatalogue);
}

// A reading command that waited in vain for another program's hold says so, not that the
// catalogue cannot be opened.
TEST(CliCores, HeldCatalogueIsReportedAsInUse) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "BaseRingCores.txt", kCatalogue);
    const test::HeldFile holder(dir / "BaseRingCores.txt");
    ASSERT_TRUE(holder.ok());
    const auto run = Cli({"cores"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err,
                HasSubstr("the catalogue 'BaseRingCores.txt' is in use by another program"));
}

// A message quotes at most the first 100 characters of a name, however long the name.
TEST(CliAdd, MessagesQuoteAtMostAHundredCharactersOfAName) {
    test::TempDir dir;
    // The name is 104 characters long, and its last four ("TAIL") must never appear in any
    // message.
    const std::string longName = std::string(100, 'x') + "TAIL";
    test::WriteFileBytes(dir / "BaseRingCores.txt", "[" + longName + "-8]\r\nAe = 1\r\n\r\n");
    // Five failing paths are covered: a duplicate add, a control character, a character
    // Windows-1251 cannot store, a delete of a name that lacks its material suffix, and a calc of
    // an unknown core.
    const std::vector<std::string> runs[] = {
        {"add", longName, "--material", "-8", "--dims", "3", "2", "1"},  // there already
        {"add", longName + "\t", "--material", "-8", "--dims", "3", "2", "1"},
        {"add", longName + "环", "--material", "-8", "--dims", "3", "2", "1"},
        {"delete", longName},
        {"calc", "--core", longName + "y"},
    };
    for (const auto& args : runs) {
        const auto run = Cli(args, dir.path());
        EXPECT_NE(run.status, 0) << args[0];
        // The quote ends after exactly 100 'x' characters followed by "...".
        EXPECT_THAT(run.err, HasSubstr(std::string(100, 'x') + "...")) << run.err;
        EXPECT_THAT(run.err, ::testing::Not(HasSubstr("TAIL"))) << run.err;
    }
}

// A "[X-26]" inside another record's line is no record: the list shows the real X-26 once, and
// deleting it takes its own record and leaves every line of A-26.
TEST(CliDelete, BracketedNameInsideAnotherRecordsLineIsNoRecord) {
    test::TempDir dir;
    // In a26 the text "[X-26]" comes after "Ae = 10" on the same line, so only a bracket at the
    // start of a line opens a record.
    const std::string a26 = "[A-26]\r\nAe = 10 [X-26]\r\nAn = 20\r\nle = 30\r\nVe = 40\r\n\r\n";
    const std::string x26 = "[X-26]\r\nAe = 1\r\nAn = 2\r\nle = 3\r\nVe = 4\r\n\r\n";
    test::WriteFileBytes(dir / "BaseRingCores.txt", a26 + x26);
    EXPECT_EQ(Cli({"cores"}, dir.path()).out, CoresHeader(dir) + "A-26\nX-26\n");

    auto run = Cli({"delete", "X-26"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // Deleting X-26 must leave every line of a26, including the line that mentions [X-26].
    EXPECT_EQ(Catalogue(dir), a26);
    EXPECT_EQ(Cli({"cores"}, dir.path()).out, CoresHeader(dir) + "A-26\n");

    run = Cli({"delete", "X-26"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // A second delete fails with status 1, because the bracketed text in a26 still does not count
    // as a record.
    EXPECT_THAT(run.err, HasSubstr("no core named 'X-26'"));
    EXPECT_EQ(Catalogue(dir), a26);
}

// Names holding backspaces, "ESC c" (reset), "ESC ( 0" (line drawing) or DEL reach the terminal
// escaped from every table that prints them.
TEST(CliOutput, NamesWithControlCharactersReachNoTerminalRaw) {
    test::TempDir dir;
    // The four names hold backspaces, ESC sequences and DEL. Each gets the same four data values
    // so that `rank` and `calc` can show them all.
    const std::string names[] = {"Bs\b\b\bT-26",
                                 "Reset\x1B"
                                 "c-26",
                                 "Draw\x1B(0-26", "Del\x7F-26"};
    std::string catalogue;
    for (const std::string& name : names) {
        catalogue += "[" + name + "]\r\nAe = 68.8\r\nAn = 165.1\r\nle = 65\r\nVe = 4.47\r\n\r\n";
    }
    test::WriteFileBytes(dir / "BaseRingCores.txt", catalogue);
    const auto raw = [](const std::string& out) {
        return std::any_of(out.begin(), out.end(), [](char c) {
            const auto code = static_cast<unsigned char>(c);
            // Flags any byte below 32 except the newline, and DEL (127): the bytes that would act
            // on a terminal if printed raw.
            return (code < 32 && c != '\n') || code == 127;
        });
    };
    const auto cores = Cli({"cores"}, dir.path());
    EXPECT_EQ(cores.status, 0) << cores.err;
    EXPECT_EQ(
        cores.out,
        CoresHeader(dir) + "Bs\\x08\\x08\\x08T-26\nDel\\x7F-26\nDraw\\x1B(0-26\nReset\\x1Bc-26\n");

    const auto rank = Cli({"rank", "--rings", "1", "--all"}, dir.path());
    EXPECT_EQ(rank.status, 0) << rank.err;
    EXPECT_FALSE(raw(rank.out)) << rank.out;
    EXPECT_THAT(rank.out, HasSubstr("Reset\\x1Bc-26"));
    // Exactly five newlines means no name added a line break to the `rank` output.
    EXPECT_EQ(std::count(rank.out.begin(), rank.out.end(), '\n'), 5) << rank.out;

    // The lowercase prefixes are expected to pick each core, and the chosen name must reach
    // `calc`'s table escaped.
    for (const char* prefix : {"bs", "reset", "draw", "del"}) {
        const auto calc = Cli({"calc", "--core", prefix}, dir.path());
        EXPECT_EQ(calc.status, 0) << calc.err;
        EXPECT_FALSE(raw(calc.out)) << calc.out;
        EXPECT_THAT(calc.out, HasSubstr("-26\n")) << calc.out;
    }
    // The JSON output must escape the ESC in "Reset" as well.
    const auto json = Cli({"calc", "--core", "reset", "--json"}, dir.path());
    EXPECT_FALSE(raw(json.out)) << json.out;
}

// A catalogue saved as UTF-8, with or without a byte-order mark: the mark is no part of the
// first record, and the program says that the text is not Windows-1251.
TEST(CliCores, Utf8CatalogueIsReadAndReported) {
    test::TempDir dir;
    const std::string record = "[T50-26]\r\nAe = 11.2\r\nAn = 39.6\r\nle = 32\r\nVe = 0.36\r\n\r\n";
    const std::string warning = "не в кодировке Windows-1251";
    struct Case {
        const char* what;
        std::string text;
        bool warned;
    };
    // The warning must appear for the byte-order mark and for UTF-8 names, but not for genuine
    // Windows-1251. The mark must not become part of T50-26's name, because the list starts with
    // that exact name.
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + record, true},
        {"UTF-8 names", record + "[Кольцо-8]\r\nAe = 1\r\n\r\n", true},
        {"Windows-1251", record + std::string("[Кольцо-8]\r\nAe = 1\r\n\r\n"_w1251), false},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(dir / "BaseRingCores.txt", c.text);
        const auto cores = Cli({"cores"}, dir.path());
        EXPECT_EQ(cores.status, 0) << c.what;
        EXPECT_THAT(cores.out, ::testing::StartsWith(CoresHeader(dir) + "T50-26\n")) << c.what;
        EXPECT_EQ(cores.err.find(warning) != std::string::npos, c.warned) << c.what << cores.err;
        // `calc` and `rank` load the same catalogue, and each must repeat the encoding warning, or
        // stay silent, in the same way as `cores`.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"calc", "--core", "T50-26"}, {"rank", "--rings", "1"}}) {
            const auto run = Cli(args, dir.path());
            EXPECT_EQ(run.status, 0) << c.what << run.err;
            EXPECT_EQ(run.err.find(warning) != std::string::npos, c.warned) << c.what << run.err;
        }
        const auto calc = Cli({"calc", "--core", "T50-26", "--json"}, dir.path());
        // The volume is reported as the stored text "0.36", whatever the file's encoding.
        EXPECT_THAT(calc.out, HasSubstr("\"CoreVolume\": \"0.36\"")) << c.what;
    }
}

}  // namespace
}  // namespace zelva
