// Loading the sheet and the sounds; the high-score file across runs.
#include "game_fixture.h"
#include "game/high_score_file.h"
#include "temp_folder.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// Checks CGame::Load and CGame::Save in a temporary folder on a headless kit. The tests cover how
// the high-score file's first four bytes become the high score, that a missing file is created
// while an unreadable or read-only one is never replaced, and the order Load works in: the high
// score first, then the sheet and its cuts, then the sounds. Load stops at the first failure by
// throwing -1. FileBytes and WriteBytes move whole files as raw bytes, so each case can compare
// exact contents.
std::vector<unsigned char> FileBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const char* name, const std::vector<unsigned char>& bytes)
{
    // Truncating lets a shorter case replace a longer earlier one instead of keeping its tail.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestartProgramState();
        UseKit(&kit);
    }
    void TearDown() override { UseKit(nullptr); }

    // Load as Run calls it; true when it threw -1.
    bool LoadThrows()
    {
        try {
            game.Load();
        } catch (int error) {
            // Any other int still returns true, but it fails this expectation.
            EXPECT_EQ(error, -1);
            return true;
        }
        return false;
    }

    TempFolder folder;
    HeadlessKit kit;
    CGame game;
};

TEST_F(LoadTest, HighScoreFilesAreReadAsTheirFirstFourBytes)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::int32_t hiScore;
    };
    // Thirty-two bytes, more than the 20-byte record that Save writes; only the first four hold
    // the value, and the 0xee tail must be ignored.
    std::vector<unsigned char> longer(32, 0xee);
    longer[0] = 0x39;
    longer[1] = 0x30;  // 12345
    longer[2] = longer[3] = 0;
    const Case cases[] = {
        {"1000", {0xe8, 0x03, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1000},
        {"100000 taken unchanged", {0xa0, 0x86, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100000},
        {"negative taken unchanged", {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {"longer than a record", longer, 12345},
        {"two bytes, the rest zero", {0x10, 0x27}, 10000},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(kHighScoreFile, c.bytes);
        // Seeded with 500 each round so a case that kept the old value would show it; the empty
        // case expects 0, so an empty file reads as zero and is not skipped.
        game.score.hiScore = 500;
        // Load appends to soundList, so the list is emptied each round to keep it from growing
        // across cases.
        soundList.clear();
        EXPECT_FALSE(LoadThrows());
        EXPECT_EQ(game.score.hiScore, c.hiScore);
        EXPECT_EQ(FileBytes(kHighScoreFile), c.bytes) << "loading never writes an existing file";
    }
}

TEST_F(LoadTest, MissingHighScoreFileIsCreatedHoldingZeroWhileThePanelShows500)
{
    // With no file, Load creates a 20-byte record of zeros but keeps 500 as the high score.
    EXPECT_FALSE(LoadThrows());
    EXPECT_EQ(game.score.hiScore, 500);
    EXPECT_EQ(FileBytes(kHighScoreFile), std::vector<unsigned char>(20, 0));
}

TEST_F(LoadTest, SaveWritesExactlyOneLittleEndianRecordOverALongerFile)
{
    // A 64-byte file must be cut down to exactly one 20-byte record, not overwritten in place.
    WriteBytes(kHighScoreFile, std::vector<unsigned char>(64, 0xee));
    game.score.hiScore = 0x01020304;
    game.Save();
    std::vector<unsigned char> expected(20, 0);
    // Little-endian: 0x01020304 is stored low byte first as 04 03 02 01, and the other 16 bytes
    // stay zero.
    expected[0] = 0x04;
    expected[1] = 0x03;
    expected[2] = 0x02;
    expected[3] = 0x01;
    EXPECT_EQ(FileBytes(kHighScoreFile), expected);

    game.score.hiScore = 0;
    EXPECT_FALSE(LoadThrows());
    EXPECT_EQ(game.score.hiScore, 0x01020304) << "the next start reads what was saved";
}

TEST_F(LoadTest, WriteProtectedFileIsReadButNeverReplaced)
{
    const std::vector<unsigned char> record = {0x2c, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    WriteBytes(kHighScoreFile, record);
    // Read-only for everyone, so reading still works and replacing must fail.
    chmod(kHighScoreFile, 0444);
    EXPECT_FALSE(LoadThrows());
    EXPECT_EQ(game.score.hiScore, 300);

    game.score.hiScore = 9999;
    // Save reports the failure by throwing an int and leaves the old bytes as they were.
    EXPECT_THROW(game.Save(), int);
    EXPECT_EQ(FileBytes(kHighScoreFile), record);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "no temporary file left";
}

TEST_F(LoadTest, FileThatCannotBeReadIsNeverOverwritten)
{
    // A folder at the record's path cannot be read as a record; Load goes on with 500 and leaves
    // the folder in place.
    std::filesystem::create_directory(kHighScoreFile);
    EXPECT_FALSE(LoadThrows());
    EXPECT_EQ(game.score.hiScore, 500);
    EXPECT_TRUE(std::filesystem::is_directory(kHighScoreFile));

    // Even with the path free, Save still refuses, so the refusal comes from what Load met and not
    // from the path.
    std::filesystem::remove(kHighScoreFile);
    EXPECT_THROW(game.Save(), int) << "a record unread at start may be better than ours";
    EXPECT_FALSE(std::filesystem::exists(kHighScoreFile));
}

TEST_F(LoadTest, SoundsLoadInFileOrderAndTheFirstFailureStopsTheLoad)
{
    // The fourth file fails, so Load throws after opening it, and soundList holds only the kit's
    // handles 1 to 3 for the sounds that loaded.
    kit.failingSounds = {"zorblats4.dat"};
    EXPECT_TRUE(LoadThrows());
    const std::vector<std::string> opened = {"zorblats1.dat", "zorblats2.dat", "zorblats3.dat", "zorblats4.dat"};
    EXPECT_EQ(kit.soundsOpened, opened);
    EXPECT_EQ(soundList, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(kHighScoreFile)) << "the high score was read first";
}

TEST_F(LoadTest, AllSixSoundsAreListedInFileOrder)
{
    EXPECT_FALSE(LoadThrows());
    EXPECT_EQ(soundList, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LoadTest, MissingSheetFailsBeforeAnySoundIsOpened)
{
    // Without the sheet, Load throws before any cut or sound, though the high-score file has
    // already been handled.
    kit.sheetMissing = true;
    EXPECT_TRUE(LoadThrows());
    EXPECT_TRUE(kit.soundsOpened.empty());
    EXPECT_TRUE(kit.cuts.empty());
    EXPECT_TRUE(std::filesystem::exists(kHighScoreFile));
}

TEST_F(LoadTest, SheetIsCutIntoItsThirtyOneCells)
{
    EXPECT_FALSE(LoadThrows());
    using Cut = HeadlessKit::Cut;
    std::vector<Cut> expected;
    // Thirty-one cuts in order: ten 48 by 32 cells on row 0, four more on row 32, two 4 by 20
    // cells at 192 and 196, ten 21 by 23 digit cells from 200, four cells 43, 31, 43 and 36 wide
    // placed edge to edge from 410, and a 640 by 448 picture at y 64.
    for (int i = 0; i < 10; ++i) expected.push_back({48 * i, 0, 48, 32});
    for (int i = 0; i < 4; ++i) expected.push_back({48 * i, 32, 48, 32});
    expected.push_back({192, 32, 4, 20});
    expected.push_back({196, 32, 4, 20});
    for (int i = 0; i < 10; ++i) expected.push_back({200 + 21 * i, 32, 21, 23});
    expected.push_back({410, 32, 43, 23});
    expected.push_back({453, 32, 31, 23});
    expected.push_back({484, 32, 43, 23});
    expected.push_back({527, 32, 36, 23});
    expected.push_back({0, 64, 640, 448});
    EXPECT_EQ(kit.cuts, expected) << "the embedded sheet is 640 by 512, so no cut is clipped";
    // imageTable takes the kit's handles in cut order, which here run on from 2.
    for (int i = 0; i < kImageCount; ++i) EXPECT_EQ(imageTable[i], i + 2) << "image " << i;
}

}  // namespace
