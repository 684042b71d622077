// The value lists that every reader of them must read alike: the text after the keyword, and
// the bytes that next_data_byte yields from it, called again and again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorbel::testing {

using Bytes = std::vector<std::uint8_t>;

struct ListCase {
    std::string text;  // what follows the keyword
    Bytes bytes;
};

inline const ListCase list_cases[] = {
    // separators
    {" 1,2", {1, 2}},
    {"1 2", {1, 2}},
    {"1 , 2", {1, 2}},
    {"1\t2", {1, 2}},
    {"1\r2", {1, 2}},
    {"1,\t2", {1, 2}},
    {"1\t,2", {1}},
    {"1\r,2", {1}},
    {"1,,2", {1}},
    {"1,2,", {1, 2}},
    {"1+2", {1, 2}},
    {"1-0", {1, 0}},
    {"1-1", {1}},
    {"08", {0, 8}},
    {"1 2 3 : REM", {1, 2, 3}},
    {"169,0x0F, 017\n", {0xA9, 0x0F, 0x0F}},
    {"1,2 ,3, 4", {1, 2, 3, 4}},
    {"0x1f,0X0,0377,00,0,0x0ff,7\n", {0x1F, 0, 255, 0, 0, 255, 7}},
    {"08,1", {0, 8, 1}},
    {"012,12,0012", {10, 12, 10}},
    // number forms and the 255 limit
    {"255,0xff,0377", {255, 255, 255}},
    {"0XfF", {255}},
    {"1,256,2", {1}},
    {"1,0400,2", {1}},
    {"1,0x100,2", {1}},
    {"1,1000,2", {1}},
    {"0x100", {}},
    {"0400", {}},
    {"300", {}},
    {"-1", {}},
    {"-0", {0}},
    {"+7", {7}},
    {"-4294967295", {1}},
    {"-255", {}},
    {"12abc", {12}},
    {"1e3", {1}},
    {"0x,1", {}},
    {"0xg", {}},
    {"1,x,2", {1}},
    {"99999999999,1", {}},
    {"4294967296,1", {}},
    // a control that is no whitespace ends the list, before its first entry too
    {"\x05\n99\n", {}},
    {"1\x01,2", {1}},
    // empty lists
    {"", {}},
    {"\n", {}},
    {"X", {}},
    {"   ", {}},
};

}  // namespace quorbel::testing
