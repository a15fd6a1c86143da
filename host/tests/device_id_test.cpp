/*
 * Tests get_machine_id, which answers a device identifier kept in a .device-id file in the default
 * data folder. A remembered file wins and is only trimmed; an empty, blank or undecodable file is
 * replaced by the system value lower-cased; with no usable system value a 32-digit hex identifier
 * is generated and stored. The fixture's machineId supplies the system value and counts how often
 * it is asked. generateIdentifier and parseRegQueryOutput are tested directly at the end.
 */
#include "files/device_id.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "test_host.hpp"

namespace duzov::testing {
namespace {

// Matches the generated form only: exactly 32 lowercase hex digits and nothing else.
bool isGeneratedIdentifier(const std::string& text) {
  return std::regex_match(text, std::regex("[0-9a-f]{32}"));
}

class DeviceIdTest : public HostTest {
 protected:
  fs::path idFile() const { return dataDir() / ".device-id"; }
  void remember(const std::string& content) {
    fs::create_directories(dataDir());
    writeBytes(idFile(), content);
  }
  std::string askMachineId() { return call("get_machine_id").value().get<std::string>(); }
};

TEST_F(DeviceIdTest, TheSystemValueIsLowerCasedAndRemembered) {
  // Surrounding spaces and the CRLF are trimmed and the letters lower-cased before the value is
  // both answered and written.
  machineId.identifier = "  4C4C4544-0042-3510-8052-B4C04F4A3732\r\n";
  EXPECT_EQ(askMachineId(), "4c4c4544-0042-3510-8052-b4c04f4a3732");
  EXPECT_EQ(readBytes(idFile()), "4c4c4544-0042-3510-8052-b4c04f4a3732");
}

struct RememberedCase {
  const char* label;
  std::string content;
  std::string answer;
};

TEST_F(DeviceIdTest, ARememberedIdentifierIsTrimmedButKeepsItsCase) {
  machineId.identifier = "system-value";
  const RememberedCase cases[] = {
      {"crlf", "abc-123\r\n", "abc-123"},
      {"upper_case", "ABC-DEF", "ABC-DEF"},
      {"inner_space_kept", " a b\t", "a b"},
  };
  for (const RememberedCase& c : cases) {
    remember(c.content);
    EXPECT_EQ(askMachineId(), c.answer) << c.label;
    EXPECT_EQ(readBytes(idFile()), c.content) << c.label << ": the file is not rewritten";
  }
  // Zero calls: while a usable file is remembered, the system value is never asked for.
  EXPECT_EQ(machineId.calls, 0);
}

TEST_F(DeviceIdTest, AnEmptyOrUnreadableFileIsReplacedByTheSystemValue) {
  machineId.identifier = "ABCDEF";
  for (const std::string& content :
       {std::string(""), std::string(" \r\n\t "), std::string("ab\xFF")}) {
    remember(content);
    EXPECT_EQ(askMachineId(), "abcdef");
    EXPECT_EQ(readBytes(idFile()), "abcdef");
  }
}

TEST_F(DeviceIdTest, WithoutASystemValueAGeneratedOneIsStoredAndAnsweredAgain) {
  for (const std::optional<std::string>& system :
       {std::optional<std::string>{}, std::optional<std::string>{" \n"}}) {
    // Removing the folder makes each pass generate anew instead of reading the previous pass's
    // file.
    fs::remove_all(dataDir());
    machineId.identifier = system;
    const std::string first = askMachineId();
    EXPECT_TRUE(isGeneratedIdentifier(first)) << first;
    EXPECT_EQ(readBytes(idFile()), first);
    // The second answer comes from the stored file, so it repeats the first.
    EXPECT_EQ(askMachineId(), first);
  }
}

TEST_F(DeviceIdTest, TheFileStaysInTheDefaultDataFolderWhenADatabaseFolderIsChosen) {
  const fs::path chosen = root.path() / "d-drive";
  ASSERT_TRUE(call("set_data_paths", {{"dbDir", chosen.string()}, {"backupDir", ""}}).ok());
  machineId.identifier = "guid";
  EXPECT_EQ(askMachineId(), "guid");
  EXPECT_EQ(readBytes(idFile()), "guid");
  // Asking does not create the chosen database folder.
  EXPECT_FALSE(fs::exists(chosen));
}

TEST_F(DeviceIdTest, AnUnwritableFileStillAnswersTheIdentifier) {
  // A non-empty folder at the file's name makes the write fail; the command still answers, and the
  // folder stays.
  fs::create_directories(idFile() / "blocked");
  machineId.identifier = "guid";
  EXPECT_EQ(askMachineId(), "guid");
  EXPECT_TRUE(fs::is_directory(idFile()));
}

TEST_F(DeviceIdTest, WithoutAnyDataFolderTheCommandFails) {
  executable.path.reset();
  knownFolders.roaming.reset();
  EXPECT_FALSE(call("get_machine_id").ok());
}

TEST(GeneratedIdentifier, IsTimeXorShiftedProcessIdIn32HexDigits) {
  // The low 16 hex digits are the time XOR the process id shifted left 32 bits: 0x1800000000000001
  // XOR 0x1234 << 32 gives 1800123400000001, and all ones XOR 0xFFFFFFFF << 32 leaves
  // 00000000ffffffff; in each case the upper 16 digits are zero.
  EXPECT_EQ(generateIdentifier(0, 0), std::string(32, '0'));
  EXPECT_EQ(generateIdentifier(0x1800000000000001ULL, 0x1234),
            "0000000000000000180012340000"
            "0001");
  EXPECT_EQ(generateIdentifier(0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFULL),
            "000000000000000000000000ffffffff");
}

struct RegCase {
  const char* label;
  std::string output;
  std::optional<std::string> guid;
};

TEST(RegQueryOutput, TakesTheLastPieceOfTheFirstMachineGuidLine) {
  // Only a line with the exact, case-sensitive name counts; its last whitespace-separated piece is
  // lower-cased, so a line holding only the name answers the name itself.
  const RegCase cases[] = {
      {"windows_output",
       "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\r\n"
       "    MachineGuid    REG_SZ    4C4C4544-0042-3510-8052-B4C04F4A3732\r\n\r\n",
       "4c4c4544-0042-3510-8052-b4c04f4a3732"},
      {"last_line_without_lf", "MachineGuid REG_SZ ABC", "abc"},
      {"first_line_wins", "MachineGuid REG_SZ first\nMachineGuid REG_SZ second\n", "first"},
      {"tabs", "\tMachineGuid\tREG_SZ\tAb-Cd\t\r\n", "ab-cd"},
      {"case_sensitive_name", "machineguid REG_SZ abc\n", std::nullopt},
      {"error_text", "ERROR: The system was unable to find the specified registry key.\r\n",
       std::nullopt},
      {"empty", "", std::nullopt},
      {"invalid_utf8", "MachineGuid REG_SZ AB\xFF\n", "ab\xEF\xBF\xBD"},
      {"name_only", "MachineGuid\n", "machineguid"},
  };
  for (const RegCase& c : cases) EXPECT_EQ(parseRegQueryOutput(c.output), c.guid) << c.label;
}

}  // namespace
}  // namespace duzov::testing
