# SPDX-License-Identifier: MIT
# Turns CHANGELOG.md into a Debian changelog: each "## VERSION (YYYY-MM-DD)"
# entry becomes a stanza, its "- " items the stanza's "* " items, their
# indented continuation lines continuation lines. Anything else inside an
# entry, or a line Debian would find too long, stops the build.
#   awk -v package=P -v maintainer="NAME <ADDRESS>" -v output=FILE -f debian-changelog.awk CHANGELOG.md

function fail(message) {
    printf "CHANGELOG.md:%d: %s\n", FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}

function emit(line) {
    print line > output
}

function emit_item(line) {
    if (length(line) > 80)
        fail("too long for the Debian changelog (at most 76 characters here)")
    emit(line)
}

# Debian wants the day of the week: Sakamoto's method, 0 for Sunday.
function weekday(y, m, d,    t) {
    split("0 3 2 5 0 3 5 1 4 6 2 4", t, " ")
    if (m < 3)
        y -= 1
    return (y + int(y / 4) - int(y / 100) + int(y / 400) + t[m] + d) % 7
}

function close_entry(    days, months) {
    if (!open_entry)
        return
    split("Sun Mon Tue Wed Thu Fri Sat", days, " ")
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
    emit("")
    emit(sprintf(" -- %s  %s, %02d %s %04d 00:00:00 +0000", maintainer, days[weekday(year, month, day) + 1],
                 day, months[month], year))
    open_entry = 0
}

/^## / {
    if (!match($0, /^## [^ ]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/))
        fail("an entry's heading is \"## VERSION (YYYY-MM-DD)\"")
    close_entry()
    if (entries++)
        emit("")
    version = $2
    date = substr($3, 2, 10)
    year = substr(date, 1, 4) + 0
    month = substr(date, 6, 2) + 0
    day = substr(date, 9, 2) + 0
    emit(sprintf("%s (%s) unstable; urgency=medium", package, version))
    emit("")
    open_entry = 1
    items = 0
    next
}

!open_entry || /^[ \t]*$/ { next }

/^- / { emit_item("  * " substr($0, 3)); items++; next }

/^  [^ ]/ && items { emit_item("    " substr($0, 3)); next }

{ fail("inside an entry, write \"- \" items and continuation lines indented by two blanks") }

END {
    if (failed)
        exit 1
    if (!entries)
        fail("no entry \"## VERSION (YYYY-MM-DD)\"")
    close_entry()
}
