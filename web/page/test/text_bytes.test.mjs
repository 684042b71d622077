// The editor's text of a listing's bytes, and back: every byte string comes back as it was, well-
// formed UTF-8 shows as its characters, and each other byte above 0x7F as its own escape.
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { describe, it } from "node:test";
import { decode, encode, escapedByte, textOffset } from "../src/text_bytes.js";

const bytes = (...values) => Uint8Array.from(values);
const escape = (byte) => String.fromCharCode(0xdc00 + byte);

describe("the listing's bytes as the editor's text", () => {
    it("shows well-formed UTF-8 as characters and every other byte as its escape", () => {
        const cases = [
            [[0x41, 0x0d, 0x0a, 0x1a, 0x00], "A\r\n\x1a\x00"],
            [[0xc3, 0xa4], "ä"],
            [[0xe2, 0x82, 0xac], "€"],
            [[0xf0, 0x9f, 0x98, 0x80], "😀"],
            [[0xf0, 0x9f, 0x82, 0x80], "\u{1f080}"], // its low surrogate lies among the escapes
            [[0xe9], escape(0xe9)],
            [[0xe9, 0x41], escape(0xe9) + "A"],
            [[0xc3], escape(0xc3)], // cut short at the end
            [[0xc3, 0x41], escape(0xc3) + "A"],
            [[0xc0, 0x80], escape(0xc0) + escape(0x80)], // overlong
            [[0xe0, 0x80, 0x80], escape(0xe0) + escape(0x80) + escape(0x80)], // overlong
            [[0xed, 0xa0, 0x80], escape(0xed) + escape(0xa0) + escape(0x80)], // a surrogate
            [[0xf4, 0x90, 0x80, 0x80], escape(0xf4) + escape(0x90) + escape(0x80) + escape(0x80)], // past U+10FFFF
            [[0xf5, 0x80], escape(0xf5) + escape(0x80)],
            [[0xff, 0xfe], escape(0xff) + escape(0xfe)],
            [[0xe2, 0x82, 0x41], escape(0xe2) + escape(0x82) + "A"],
        ];
        for (const [values, text] of cases) {
            assert.equal(decode(bytes(...values)), text, `decode ${values}`);
            assert.deepEqual(encode(text), bytes(...values), `encode ${JSON.stringify(text)}`);
        }
    });

    it("gives back any bytes as they were, and an edit changes only the bytes of its text", () => {
        for (let round = 0; round < 20; round += 1) {
            // Bytes above 0x7F often, so that sequences of every kind and length appear.
            const random = Uint8Array.from(randomBytes(1 << 14), (byte, i) => (i % 3 === 0 ? byte | 0x80 : byte));
            const text = decode(random);
            assert.deepEqual(encode(text), random);
            const cut = text.indexOf("\n");
            if (cut < 0) continue;
            const edited = text.slice(0, cut) + "7,8" + text.slice(cut);
            const before = encode(text.slice(0, cut));
            assert.deepEqual(encode(edited), Uint8Array.from([...before, ...Buffer.from("7,8"), ...random.subarray(before.length)]));
        }
    });

    it("finds a byte's place in a line's text and tells an escape from a character", () => {
        const line = `10 DATA ä${escape(0xe9)}😀,1`;
        const cases = [
            [0, 0],
            [8, 8],
            [10, 9], // after the two bytes of ä
            [11, 10], // after the escaped byte
            [15, 12], // after the four bytes of 😀, two units of text
            [17, 14],
        ];
        for (const [offset, at] of cases) assert.equal(textOffset(line, offset), at, `byte ${offset}`);
        assert.equal(escapedByte(escape(0xe9)), 0xe9);
        assert.equal(escapedByte("ä"), -1);
    });
});
