// The bytes as `od -A x -t x1z` shows them: a hexadecimal offset, sixteen bytes in hexadecimal
// and the same bytes as text between > and <, a dot for each byte that is not printable ASCII;
// the last line holds the offset of the end. `end` is the count of all the bytes, of which
// `bytes` may hold only the first rows.
const hex = Array.from({ length: 256 }, (_, b) => b.toString(16).padStart(2, "0"));
const shown = Array.from({ length: 256 }, (_, b) => (b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : "."));

export function offsetText(offset, end) {
    return offset.toString(16).padStart(Math.max(6, end.toString(16).length), "0");
}

export function hexRows(bytes, from, to, end) {
    const lines = [];
    for (let row = from; row < Math.min(to, bytes.length); row += 16) {
        const slice = bytes.subarray(row, Math.min(row + 16, bytes.length));
        let codes = "";
        let text = "";
        for (const b of slice) {
            codes += " " + hex[b];
            text += shown[b];
        }
        lines.push(`${offsetText(row, end)}${codes.padEnd(48)}  >${text}<`);
    }
    return lines;
}
