// SPDX-License-Identifier: MIT
#pragma once

// The fuzz targets' harnesses, one per file fuzz/<name>.cpp, each named
// Fuzz_<name>: true when the input kept every rule the harness checks,
// false for a finding (a crash or a sanitizer report is one as well). The
// fuzzer runs them (scripts/fuzz.sh), tst_fuzz_corpus replays their corpora.

#include <cstddef>
#include <cstdint>

// Reply bytes through the whole reply path, cut at several points, once as
// they come and once with the link lost in the middle: no line is made of
// bytes from both sides of the loss.
bool Fuzz_reply_path(const uint8_t *data, size_t size);
// An Option.ini and one key to write into it: the value reads back, no
// other key changes.
bool Fuzz_profile_file(const uint8_t *data, size_t size);
// Bytes a console sends, to the simulator's command reader: the same
// commands whether they come whole, split once or a byte at a time.
bool Fuzz_command_reader(const uint8_t *data, size_t size);
// Lines into a command log with a small cap: its rows, its decoding of the
// bytes to text and its export stay consistent.
bool Fuzz_command_log(const uint8_t *data, size_t size);
// A port-names CSV for a 256 x 256 switcher: every name read is one a port
// may have, saving the names read changes none, an export reads back whole.
bool Fuzz_port_names_file(const uint8_t *data, size_t size);
// A routing file: a snapshot or a reason; routes within the switcher; what
// is read is written back as the same routing.
bool Fuzz_routing_file(const uint8_t *data, size_t size);
