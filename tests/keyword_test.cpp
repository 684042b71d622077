// match_keyword_word against match_data_keyword, from every place of short texts over the bytes
// that matter to the keyword, each followed by its NUL and three bytes that may be read but must
// never count.

#include "kernels/keyword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/statement_scanner.h"

namespace quorbel {
namespace {

TEST(KeywordWord, AgreesWithMatchDataKeyword) {
    // Each letter in both cases, the bytes that setting bit 5 would take for them but for the
    // high bit, a tab, a NUL, and spaces.
    const std::string alphabet = std::string("dDaAtT \t\xe4\xc1\x80", 11) + std::string(1, '\0');
    const std::string after = "ata";
    std::vector<std::string> texts = {""};
    for (std::size_t length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : texts) {
            if (text.size() == length - 1) {
                for (const char byte : alphabet) {
                    longer.push_back(text + byte);
                }
            }
        }
        texts.insert(texts.end(), longer.begin(), longer.end());
    }
    for (const std::string& text : texts) {
        std::string line = text;
        line += '\0';
        line += after;
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const char* const position = line.c_str() + from;
            ASSERT_EQ(match_keyword_word(position), match_data_keyword(position))
                << "text of " << text.size() << " bytes, from " << from << ": \"" << text << '"';
        }
    }
}

}  // namespace
}  // namespace quorbel
