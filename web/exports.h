// The functions that the WebAssembly module exports, over bytes in its memory: the caller fills
// inputs with quorbel_input, calls one function, which gives a status, and takes the parts of its
// result with quorbel_part and quorbel_part_size, which hold until the next call. Findings are
// records of five fields, each ended by a NUL: line, column, severity, message, and the line
// that quorbel-check prints; totals are "LINES BYTES ERRORS WARNINGS REPAIRS PROGRAM", where
// PROGRAM is 1 when the listing is a whole BASIC program and 0 otherwise.
#pragma once

#include <cstddef>

extern "C" {

// Room for `size` bytes of input `index`, which the caller fills: 0 the bytes to convert, check,
// repair or list; 1 the name that findings show ("" for standard input), or for quorbel_list the
// arguments of quorbel-list separated by NUL bytes.
char* quorbel_input(int index, std::size_t size);
const char* quorbel_part(int index);
std::size_t quorbel_part_size(int index);
const char* quorbel_version();

// quorbel outfile < listing: its status; parts: the bytes of outfile, those of standard output.
int quorbel_convert();
// quorbel-check NAME: its status; parts: the findings, the summary line, the totals.
int quorbel_check();
// quorbel-check --fix and --diff: the status of the repaired listing's check; parts: the repaired
// listing, the diff, the findings that remain, the summary line, the totals with the repairs.
int quorbel_repair();
// quorbel-list ARGUMENTS < bytes: 0 and the listing, or the status of a refusal (1) or a usage
// error (64) and the program's message.
int quorbel_list();
// quorbel-check --data-lines NAME: its status; parts: the listing, the findings, the summary line,
// the totals.
int quorbel_data_lines();

// Streams, each named by the number that begin gives. A push takes input 0 as the next chunk and
// gives -1 while the run goes on, or its status once it has ended; end ends the input, gives the
// status and lets the stream go. A conversion's parts: the bytes written to outfile since the
// last call, those of standard output once the run has ended, the count of bytes read. A check's:
// the findings made since the last call, then the summary line and the totals once it has ended,
// and the count of bytes read.
int quorbel_convert_stream_begin();
int quorbel_convert_stream_push(int id);
int quorbel_convert_stream_end(int id);
// Takes input 1 as the name.
int quorbel_check_stream_begin();
int quorbel_check_stream_push(int id);
int quorbel_check_stream_end(int id);
// Lets a stream go that was never ended, unread.
void quorbel_stream_drop(int id);

}  // extern "C"
