#include "checker/listing_repair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "checker/listing_check.h"
#include "testing/reference_run.h"
#include "testing/scripted_streams.h"

namespace quorbel {
namespace {

struct RepairCase {
    std::string listing;
    std::string repaired;  // "" for the listing unchanged
    std::uint64_t repairs;
};

const std::string padded = "10 DATA 1" + std::string(489, ' ');   // 498 bytes
const std::string shorter = "10 DATA 1" + std::string(485, ' ');  // 494 bytes

const RepairCase repair_cases[] = {
    // zero-padded decimals: where an 8 or a 9 shows them, every leading 0 of the listing goes
    {"5000 data 092,087,233,089,057\n", "5000 data 92,87,233,89,57\n", 4},
    {"10 DATA 017,0377\n20 DATA 08\n", "10 DATA 17,0377\n20 DATA 8\n", 2},
    {"10 DATA 057,012\n20 DATA 0099\n", "10 DATA 57,12\n20 DATA 99\n", 3},
    {"10 DATA +092,-092,007,00,0\n", "10 DATA +92,-092,007,00,0\n", 1},
    // without such a sign a leading 0 may mean octal, as quorbel reads it
    {"10 DATA 057,012,0377\n", "", 0},
    {"10 DATA 169,0x0F, 017\n", "", 0},
    // a decimal reading that is no byte stays
    {"10 DATA 0999,1\n", "", 0},
    {"10 DATA 0256\n20 DATA 09\n", "10 DATA 0256\n20 DATA 9\n", 1},
    // another dialect's hexadecimal and octal
    {"10 DATA &H55,&H8B,&HEC\n20 DATA $FF,$00\n", "10 DATA 0x55,0x8B,0xEC\n20 DATA 0xFF,0x00\n", 5},
    {"10 DATA &h5a,&O17,&o377\n", "10 DATA 0x5a,15,255\n", 3},
    {"10 DATA &H1FF,1\n", "", 0},
    {"10 DATA 1,&O8\n", "", 0},
    {"10 DATA 092,&O17,017\n", "10 DATA 92,15,17\n", 3},
    // three digits to every value, with and without a leading 0, show padding too
    {"10 DATA 024,036,066,066,126\n20 DATA 012\n", "10 DATA 24,36,66,66,126\n20 DATA 12\n", 5},
    {"10 DATA 024,036,066\n20 DATA 012,0x10,126\n", "", 0},
    {"10 DATA 024,036,+126\n", "", 0},
    {"10 DATA 024 : DATA 126\n", "10 DATA 24   126\n", 2},
    {"10 DATA &O,1\n", "", 0},
    {"10 DATA &5\n", "", 0},
    // whitespace that is no space before a comma, when a value follows the comma
    {"10 DATA 1\t,2\v ,3 \f,4\n", "10 DATA 1 ,2  ,3  ,4\n", 3},
    {"10 DATA 1\t,x\n", "", 0},
    {"10 DATA 1\t,,2\n", "", 0},
    {"10 DATA 1 \r,2\n", "", 0},
    {"10 DATA 1,\t,2\n", "", 0},
    {"10 DATA ,1\n", "", 0},
    // a second statement whose values follow: joined to the list before it
    {"10 DATA 1,2:DATA 3\n", "10 DATA 1,2  3\n", 1},
    {"10 DATA 1,2 :  data 3,4 : DATA 5\n", "10 DATA 1,2   3,4   5\n", 2},
    {"10 DATA 1,2,:DATA 3\n", "10 DATA 1,2,  3\n", 1},
    {"10 DATA 1\t,&H2 : DATA $3\n", "10 DATA 1 ,0x2   0x3\n", 4},
    {"10 DATA 1\t: DATA 2\n", "10 DATA 1\t  2\n", 1},
    {"10 DATA : DATA 2\n", "10 DATA   2\n", 1},
    {"10 DATA 1:DATAX\n", "", 0},
    {"10 DATA 1 : REM DATA 3\n", "", 0},
    // a tab, not a carriage return, before the keyword
    {"10\tDATA 1\n", "10 DATA 1\n", 1},
    {"10 \t DATA 092\n", "10   DATA 92\n", 2},
    {"10\rDATA 1\n", "", 0},
    {"10\tREM 1\n", "", 0},
    // findings with no one clear repair stay
    {"10 DATA 1,300,-1\n20 DATA 1.5,1e3\n30 DATA 0,,5\n", "", 0},
    {"10 DATA 1\n5 DATA 092\n20 DATA 3 REM\n", "", 0},
    {"10 DATA 1\r20 DATA 2\n", "", 0},
    // the bytes around a repair stay as they are: CR LF, NUL and what follows a 0x1A
    {"10 DATA 092\r\n20 DATA 1\r\n", "10 DATA 92\r\n20 DATA 1\r\n", 1},
    {"10 DATA 092\r\r\n", "10 DATA 92\r\r\n", 1},
    {std::string("10 DATA 092\0,093\n", 17), std::string("10 DATA 92\0,093\n", 16), 1},
    {"10 DATA 092\n\x1a"
     "20 DATA 093\n",
     "10 DATA 92\n\x1a"
     "20 DATA 093\n",
     1},
    {"10 DATA 092", "10 DATA 92", 1},
    // a line quorbel reads whole, and only such a line, is repaired, and stays whole
    {padded + "\n20 DATA $FF\n", padded + "\n20 DATA 0xFF\n", 1},
    {shorter + "&HFF\n", shorter + "0xFF\n", 1},
    {shorter + "$FF\n", shorter + "0xFF\n", 1},
    {shorter + " $FF\n", "", 0},
    {shorter + "&HFF", shorter + "0xFF", 1},
    {shorter + " &HFF", "", 0},
    {padded + "$FF\n", "", 0},
    {padded + "&HFF" + std::string(120, ' ') + "20 DATA 092\n", "", 0},
    {"10 DATA 1" + std::string(600, ' ') + "\n20 DATA 092\n",
     "10 DATA 1" + std::string(600, ' ') + "\n20 DATA 92\n", 1},
};

TEST(RepairListing, RepairsWhatHasOneClearMeaning) {
    for (const RepairCase& c : repair_cases) {
        const RepairedListing repaired = repair_listing(c.listing);
        const std::string& expected = c.repaired.empty() ? c.listing : c.repaired;
        EXPECT_EQ(repaired.text, expected) << '"' << c.listing << '"';
        EXPECT_EQ(repaired.repairs, c.repairs) << '"' << c.listing << '"';
        // Nothing is left to repair.
        const RepairedListing again = repair_listing(repaired.text);
        EXPECT_EQ(again.text, repaired.text) << '"' << c.listing << '"';
        EXPECT_EQ(again.repairs, 0U) << '"' << c.listing << '"';
    }
}

class CountingSink final : public FindingSink {
  public:
    void report(const Finding& /*finding*/) override { ++findings; }
    int findings = 0;
};

// Repaired, a listing typed with zero-padded decimals, another dialect's prefixes, tabs and a
// second statement gives the bytes its author meant, and the check finds nothing in it.
TEST(RepairListing, GivesTheMeantBytesAndChecksClean) {
    const std::string typed =
        "5000 data 092,087,233,089,057\r\n"
        "5010 data 000,126,129,165,129 : data 8\r\n"
        "5020 DATA &H55\t,$0F,&O7\r\n"
        "5030\tDATA 010\r\n";
    const std::string meant("\x5c\x57\xe9\x59\x39\x00\x7e\x81\xa5\x81\x08\x55\x0f\x07\x0a", 15);
    const RepairedListing repaired = repair_listing(typed);
    EXPECT_EQ(repaired.repairs, 11U);
    const testing::Outcome converted = testing::program_run(testing::chunks_of(repaired.text, 512),
                                                            false, testing::OutputFault::none);
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.file, meant);
    testing::ScriptedSource source(testing::chunks_of(repaired.text, 512));
    CountingSink findings;
    check_listing(source, SourceKind::file_or_pipe, findings);
    EXPECT_EQ(findings.findings, 0) << repaired.text;
}

}  // namespace
}  // namespace quorbel
