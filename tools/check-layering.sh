#!/bin/sh
# Fails when a library's source or header includes a header of a library it may not use. Which
# folders make up which library, which include folders it offers and which libraries it may
# include is tools/library_edges.txt; a header is mapped to its library by the include folder it
# is found in. Reads only the tree: no build needed.
set -eu
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.inl' '*.cpp' '*.c' |
    awk -v table=tools/library_edges.txt '
function fail(message) {
    print message > "/dev/stderr"
    failed = 1
}
# The library of a file: the one owning the longest folder (or file) prefix of its path.
function owner_of(path,    name, best, best_length, prefix) {
    best = ""
    best_length = 0
    for (prefix in owned_by) {
        if (substr(path, 1, length(prefix)) == prefix && length(prefix) > best_length) {
            best = owned_by[prefix]
            best_length = length(prefix)
        }
    }
    return best
}
function library_of_system_header(name,    prefix) {
    for (prefix in system_header) {
        if (substr(name, 1, length(prefix)) == prefix) {
            return system_header[prefix]
        }
    }
    return ""
}
BEGIN {
    while ((getline line < table) > 0) {
        sub(/#.*/, "", line)
        n = split(line, field, " ")
        if (n == 0) {
            continue
        }
        if (field[1] == "library") {
            for (i = 3; i <= n; ++i) owned_by[field[i]] = field[2]
        } else if (field[1] == "headers" && n == 3 && field[3] ~ /\*/) {
            # A family of folders, one per section: * stands for one path component.
            pattern = field[3]
            gsub(/\*/, "[^/]*", pattern)
            offered_family["^" pattern "/"] = field[2]
        } else if (field[1] == "headers" && n == 3) {
            offered[field[3]] = field[2]
        } else if (field[1] == "headers") {
            # Single headers of a folder that belong to another library than the folder does.
            for (i = 4; i <= n; ++i) {
                single_header[field[3] "/" field[i]] = field[2]
                single_name[field[3] "/" field[i]] = field[i]
            }
        } else if (field[1] == "system") {
            for (i = 3; i <= n; ++i) system_header[field[i]] = field[2]
        } else if (field[1] == "allow") {
            for (i = 3; i <= n; ++i) allowed[field[2], field[i]] = 1
        } else {
            fail(table ": unknown line: " line)
        }
    }
    close(table)
}
{
    path = $0
    if (path in single_header) {
        header[single_name[path]] = single_header[path]
    } else {
        for (pattern in offered_family) {
            if (match(path, pattern)) header[substr(path, RLENGTH + 1)] = offered_family[pattern]
        }
        for (folder in offered) {
            if (substr(path, 1, length(folder) + 1) != folder "/") continue
            name = substr(path, length(folder) + 2)
            if ((name in header) && header[name] != offered[folder]) {
                fail(path ": " name " is offered by " header[name] " and " offered[folder])
            }
            header[name] = offered[folder]
        }
    }
    library = owner_of(path)
    if (library != "") files[path] = library
}
END {
    for (path in files) {
        from = files[path]
        line_number = 0
        while ((getline line < path) > 0) {
            ++line_number
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            name = line
            sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", name)
            sub(/[">].*/, "", name)
            to = (name in header) ? header[name] : ""
            if (to == "" && line ~ /</) to = library_of_system_header(name)
            if (to != "" && to != from && !((from, to) in allowed)) {
                fail(path ":" line_number ": includes " name ", but " from " may not include " to)
            }
        }
        close(path)
    }
    exit failed
}'
