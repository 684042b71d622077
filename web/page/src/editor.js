// The listing editor: CodeMirror with line numbers, undo, the findings as lint marks, and every
// byte of the listing visible. Only a line feed breaks a line, as it does for quorbel: a lone CR
// stays in its line and shows as a mark, as does every other control byte and each escape of
// text_bytes.js.
import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { lintGutter, lintKeymap, linter, setDiagnostics } from "@codemirror/lint";
import { EditorState, StateEffect, StateField } from "@codemirror/state";
import {
    Decoration,
    EditorView,
    drawSelection,
    highlightActiveLine,
    highlightActiveLineGutter,
    highlightSpecialChars,
    keymap,
    lineNumbers,
    placeholder,
} from "@codemirror/view";
import { escapedByte, textOffset } from "./text_bytes.js";

// How a control byte shows: by its name where a listing is likely to hold it, else its hex.
export function controlName(code) {
    const names = { 0x00: "NUL", 0x09: "TAB", 0x0a: "LF", 0x0d: "CR", 0x1a: "SUB", 0x7f: "DEL" };
    return names[code] ?? code.toString(16).toUpperCase().padStart(2, "0");
}

function byteMark(code, description) {
    const mark = document.createElement("span");
    const escaped = escapedByte(String.fromCharCode(code));
    mark.className = escaped >= 0 ? "cm-byte cm-byte-escape" : "cm-byte";
    let text;
    let title;
    if (escaped >= 0) {
        text = escaped.toString(16).toUpperCase();
        title = `byte 0x${text}, not UTF-8`;
    } else if (code < 0x20 || code === 0x7f) {
        text = controlName(code);
        title = `byte 0x${code.toString(16).toUpperCase().padStart(2, "0")}, ${text}`;
    } else {
        text = "\u2022";
        title = description ?? `U+${code.toString(16).toUpperCase().padStart(4, "0")}`;
    }
    mark.textContent = text;
    mark.title = title;
    mark.setAttribute("aria-label", title);
    return mark;
}

// The line quorbel stops at, and the lines after it, which give no bytes.
const setStop = StateEffect.define();
const stopField = StateField.define({
    create: () => Decoration.none,
    update(marks, transaction) {
        marks = marks.map(transaction.changes);
        for (const effect of transaction.effects) if (effect.is(setStop)) marks = effect.value;
        return marks;
    },
    provide: (field) => EditorView.decorations.from(field),
});
const stopLine = Decoration.line({ class: "cm-stop-line" });
const afterStop = Decoration.line({ class: "cm-after-stop" });

const theme = EditorView.theme({
    "&": { color: "var(--text)", backgroundColor: "var(--field)", fontSize: "0.95rem" },
    ".cm-content": { fontFamily: "var(--mono)", caretColor: "var(--text)", minHeight: "12rem" },
    ".cm-scroller": { fontFamily: "var(--mono)" },
    ".cm-gutters": { backgroundColor: "var(--gutter)", color: "var(--muted)", borderRight: "1px solid var(--line)" },
    ".cm-activeLine": { backgroundColor: "var(--active)" },
    ".cm-activeLineGutter": { backgroundColor: "var(--active)" },
    "&.cm-focused": { outline: "2px solid var(--focus)" },
    ".cm-stop-line": { backgroundColor: "var(--stop-bg)" },
    ".cm-after-stop": { opacity: "0.55" },
    ".cm-tooltip": { backgroundColor: "var(--field)", color: "var(--text)", border: "1px solid var(--line)" },
});

export function editorState(text, onChange) {
    return EditorState.create({
        doc: text,
        extensions: [
            EditorState.lineSeparator.of("\n"),
            EditorView.lineWrapping,
            lineNumbers(),
            highlightActiveLineGutter(),
            highlightSpecialChars({ addSpecialChars: /[\udc80-\udcff]/, render: byteMark }),
            history(),
            drawSelection(),
            highlightActiveLine(),
            keymap.of([...defaultKeymap, ...historyKeymap, ...lintKeymap]),
            linter(null),
            lintGutter(),
            stopField,
            placeholder("10 DATA 169,0,141,32,208"),
            theme,
            EditorView.contentAttributes.of({ "aria-label": "Listing", "aria-describedby": "summary" }),
            EditorView.updateListener.of((update) => {
                if (update.docChanged) onChange();
            }),
        ],
    });
}

// Where byte `column` (from 1) of editor line `line` (from 1) stands in the document.
export function position(doc, line, column) {
    const at = doc.line(Math.min(Math.max(line, 1), doc.lines));
    return at.from + textOffset(at.text, column - 1);
}

// The stretch a finding marks: the first text it quotes between backquotes when that stands at
// its place, else the one character there.
function findingEnd(doc, from, message) {
    const quoted = /`([^`]+)`/.exec(message);
    if (quoted && doc.sliceString(from, from + quoted[1].length) === quoted[1]) return from + quoted[1].length;
    return Math.min(from + 1, doc.lineAt(from).to);
}

export function showFindings(view, findings, stop) {
    const doc = view.state.doc;
    const diagnostics = findings
        .filter((finding) => finding.line <= doc.lines)
        .map((finding) => {
            const from = position(doc, finding.line, finding.column);
            return {
                from,
                to: findingEnd(doc, from, finding.message),
                severity: finding.severity === "note" ? "info" : finding.severity,
                message: finding.message,
            };
        });
    const marks = [];
    if (stop && stop <= doc.lines) {
        marks.push(stopLine.range(doc.line(stop).from));
        for (let line = stop + 1; line <= doc.lines; line += 1) marks.push(afterStop.range(doc.line(line).from));
    }
    view.dispatch(setDiagnostics(view.state, diagnostics), { effects: setStop.of(Decoration.set(marks)) });
}

export function jumpTo(view, line, column) {
    const at = position(view.state.doc, line, column);
    view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: "center" }) });
    view.focus();
}
