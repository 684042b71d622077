// Whether a check found a whole BASIC program: the module's check says so in a note that names
// the listing of its DATA statements, which the page then offers in its place.
export function wholeProgram(check) {
    return check.findings.some((finding) => finding.severity === "note" && finding.message.includes("--data-lines"));
}
