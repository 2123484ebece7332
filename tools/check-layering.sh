#!/bin/sh
# Fails when a library's source or header includes a header of a library it may not use, or one the
# table cannot place. Which folders make up which library, which include folders and generated
# headers it offers, which CMake targets it is made of, which system headers it may use and which
# libraries it may include is tools/library_edges.txt. A quoted include is first looked for beside
# the including file, as the compiler does: found there, it must belong to the including library
# (across libraries a file is included through the include folder that offers it). Otherwise a
# header is mapped to its library by the include folder it is found in, or by the table's list of
# headers the build generates; a <> header with no dot in its name is the C++ standard library's,
# any other belongs to a system package of the table. Every tracked source outside the folders the
# table leaves unchecked belongs to a library, and every library target of the CMake files to one
# library of the table. A library the table cuts into layers (the translated sections) is checked
# layer by layer too: a file includes the files of its own layer, and of another only the headers
# of a layer the table puts below its own, through the folder that offers them, never by path; the
# standard headers the table refuses a library are refused it. A library the table gives section
# homes (the natives) keeps its shared core apart from them: no file outside a home includes one of
# a home's files, by path or through a folder, and no home includes another's; a home builds on the
# core, its private headers by path included. Reads only the tree: no build needed.
#
# Usage: tools/check-layering.sh [tree]   (the checkout this script is in by default)
set -eu
if [ $# -gt 0 ]; then
    cd "$1"
else
    cd "$(dirname "$0")/.."
fi
awk -v table=tools/library_edges.txt '
function fail(message) {
    print message > "/dev/stderr"
    failed = 1
}
# A table path as an anchored pattern: * stands for one path component, every other character
# for itself.
function pattern_of(path,    pattern) {
    pattern = path
    gsub(/[.+?()|^$\[\]{}\\]/, "\\\\&", pattern)
    gsub(/\*/, "[^/]*", pattern)
    return "^" pattern
}
# The library of a file: the one owning the longest folder (or file) path that starts its path.
function owner_of(path,    pattern, best, best_length) {
    best = ""
    best_length = 0
    for (pattern in owned_by) {
        if (match(path, pattern) && RLENGTH > best_length) {
            best = owned_by[pattern]
            best_length = RLENGTH
        }
    }
    return best
}
function is_unchecked(path,    pattern) {
    for (pattern in unchecked) {
        if (match(path, pattern)) return 1
    }
    return 0
}
function package_of_system_header(name,    prefix) {
    for (prefix in system_header) {
        if (substr(name, 1, length(prefix)) == prefix) return system_header[prefix]
    }
    return ""
}
# The library of a CMake target: a target named in the table wins over a pattern of the table.
function library_of_target(target,    pattern) {
    if (target in target_library) return target_library[target]
    for (pattern in target_family) {
        if (match(target, pattern "$")) return target_family[pattern]
    }
    return ""
}
# A path with its "." and ".." parts resolved; "" when it climbs out of the tree.
function normalized(path,    n, part, i, depth, out, result) {
    n = split(path, part, "/")
    depth = 0
    for (i = 1; i <= n; ++i) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") {
            if (depth == 0) return ""
            --depth
            continue
        }
        out[++depth] = part[i]
    }
    result = ""
    for (i = 1; i <= depth; ++i) result = result (i > 1 ? "/" : "") out[i]
    return result
}
function folder_of(path) {
    if (path !~ /\//) return ""
    sub(/\/[^\/]*$/, "", path)
    return path "/"
}
# The library that offers an included name: an include folder, a single header or a generated one.
# A name in a build template (@VARIABLE@) stands for every name it can become.
function library_of_header(name,    pattern, key) {
    if (name in header) return header[name]
    for (pattern in generated) {
        if (match(name, pattern "$")) return generated[pattern]
    }
    if (name !~ /@/) return ""
    pattern = name
    gsub(/[.+?()|^$\[\]{}\\]/, "\\\\&", pattern)
    gsub(/@[A-Za-z_0-9]*@/, "[^/]*", pattern)
    pattern = "^" pattern "$"
    for (key in header) {
        if (match(key, pattern)) return header[key]
    }
    for (key in generated_name) {
        if (match(key, pattern)) return generated[generated_name[key]]
    }
    return ""
}
# The layer of a file of a layered library: the folder a layer path matches at its start, or "".
function layer_of(path,    pattern, best) {
    best = ""
    for (pattern in layer_pattern) {
        if (match(path, pattern) && RLENGTH > length(best)) best = substr(path, 1, RLENGTH - 1)
    }
    return best
}
# The section home of a file of a library with homes: the folder a home path matches at its start,
# or "" for a file of the shared core of the library.
function home_of(path,    pattern, best) {
    best = ""
    for (pattern in home_pattern) {
        if (match(path, pattern) && RLENGTH > length(best)) best = substr(path, 1, RLENGTH)
    }
    return best
}
# The shared core of a library with homes includes no file of a home, and a home none of another.
function check_home(where, path, from, name, target,    from_home, to_home) {
    if (!(from in homed) || target == "") return
    to_home = home_of(target)
    from_home = home_of(path)
    if (to_home == "" || to_home == from_home) return
    if (from_home == "") {
        fail(where "includes " name ", a file of the section home " to_home \
             ": the shared core reaches a home only through the tables the home registers")
    } else {
        fail(where "includes " name ", a file of the section home " to_home \
             ": a home builds on the shared core, never on another home")
    }
}
# The layer whose include folder offers a name: the one its header is found in, or for a header
# the build writes, the one offering the other headers of its folder.
function layer_of_header(name) {
    if (name in header_path) return layer_of(header_path[name])
    return (folder_of(name) in folder_layer) ? folder_layer[folder_of(name)] : ""
}
# The layers a table word names: itself, or each of a closing number range (game/section04-19).
function expand_layers(word, out,    n, prefix, bound, first, last, width, i) {
    if (!match(word, /[0-9]+-[0-9]+$/)) {
        out[1] = word
        return 1
    }
    prefix = substr(word, 1, RSTART - 1)
    split(substr(word, RSTART), bound, "-")
    width = length(bound[1])
    first = bound[1] + 0
    last = bound[2] + 0
    n = 0
    for (i = first; i <= last; ++i) out[++n] = prefix sprintf("%0" width "d", i)
    return n
}
# The layers below the layer of a file that it declares in the braces after the name, by number
# (the layer of number 3 beside game/section05 is game/section03; 0 names none).
function read_declared_layers(path, name,    upper, line, line_number, found, list, number, count, i, width, prefix, site) {
    upper = layer_of(path)
    if (upper == "" || !match(upper, /[0-9]+$/)) {
        fail(path ": declares layers below it but lies in no numbered layer")
        return
    }
    prefix = substr(upper, 1, RSTART - 1)
    width = RLENGTH
    found = 0
    line_number = 0
    while ((getline line < path) > 0) {
        ++line_number
        if (!match(line, name "[ \t]*\\{[0-9, \t]*\\}")) continue
        found = 1
        site = path ":" line_number
        list = substr(line, RSTART, RLENGTH)
        sub(/^[^{]*\{/, "", list)
        sub(/\}$/, "", list)
        count = split(list, number, /[, \t]+/)
        for (i = 1; i <= count; ++i) {
            if (number[i] == "" || number[i] + 0 == 0) continue
            below[prefix sprintf("%0" width "d", number[i] + 0), upper] = site
        }
    }
    close(path)
    if (!found) fail(path ": declares no " name "{...} of the layers below it")
}
function check_include(path, line_number, from, name, angled,    resolved, to, where, layer, to_layer) {
    where = path ":" line_number ": "
    layer = (from in layered) ? layer_of(path) : ""
    if (!angled) {
        resolved = normalized(folder_of(path) name)
        if (resolved in tracked) {
            to = (resolved in files) ? files[resolved] : ""
            check_home(where, path, from, name, resolved)
            if (to != from) {
                fail(where "includes " name " by its path from beside the file, into " \
                     (to == "" ? "no library" : to) ": include it through the folder that offers it")
            } else if (layer != "" && layer_of(resolved) != layer) {
                fail(where "includes " name " by its path, a file of " layer_of(resolved) \
                     ": a layer reaches another only through the headers it offers")
            }
            return
        }
        if (name ~ /^\.\.?\//) {
            fail(where "includes " name ", which is not there")
            return
        }
    }
    to = library_of_header(name)
    if (to == "" && angled) {
        if (name !~ /\./) {
            if ((from, name) in refused) fail(where "includes <" name ">, which the table refuses " from)
            return
        }
        to = package_of_system_header(name)
        if (to == "") {
            fail(where "includes <" name ">, which no system package of the table holds")
            return
        }
    }
    if (to == "") {
        fail(where "includes " name ", which no library offers")
        return
    }
    if (to == from) check_home(where, path, from, name, (name in header_path) ? header_path[name] : "")
    if (to != from && to != "standard" && !((from, to) in allowed)) {
        fail(where "includes " name ", but " from " may not include " to)
    }
    if (layer != "" && to == from) {
        to_layer = layer_of_header(name)
        if (to_layer == "") {
            fail(where "includes " name ", which no layer of " from " offers")
        } else if (to_layer != layer && !((to_layer, layer) in below)) {
            fail(where "includes " name ", but " to_layer " is not below " layer)
        }
    }
}
BEGIN {
    while ((getline line < table) > 0) {
        ++table_line
        sub(/#.*/, "", line)
        n = split(line, field, " ")
        if (n == 0) continue
        if (field[1] == "library" && n >= 3) {
            library[field[2]] = 1
            for (i = 3; i <= n; ++i) {
                owned_by[pattern_of(field[i])] = field[2]
                owned_path[pattern_of(field[i])] = field[i]
            }
        } else if (field[1] == "targets" && n >= 3) {
            named_targets[field[2]] = 1
            for (i = 3; i <= n; ++i) {
                if (field[i] ~ /\*/) target_family[pattern_of(field[i])] = field[2]
                else target_library[field[i]] = field[2]
            }
        } else if (field[1] == "external" && n >= 2) {
            for (i = 2; i <= n; ++i) target_library[field[i]] = "-"
        } else if (field[1] == "headers" && n == 3 && field[3] ~ /\*/) {
            offered_family[pattern_of(field[3]) "/"] = field[2]
        } else if (field[1] == "headers" && n == 3) {
            offered[field[3]] = field[2]
        } else if (field[1] == "headers" && n > 3) {
            # Single headers of a folder that belong to another library than the folder does.
            for (i = 4; i <= n; ++i) {
                single_header[field[3] "/" field[i]] = field[2]
                single_name[field[3] "/" field[i]] = field[i]
            }
        } else if (field[1] == "generated" && n >= 3) {
            for (i = 3; i <= n; ++i) {
                generated[pattern_of(field[i])] = field[2]
                generated_name[field[i]] = pattern_of(field[i])
            }
        } else if (field[1] == "system" && n >= 3) {
            package[field[2]] = 1
            for (i = 3; i <= n; ++i) system_header[field[i]] = field[2]
        } else if (field[1] == "allow" && n >= 3) {
            for (i = 3; i <= n; ++i) allowed[field[2], field[i]] = 1
        } else if (field[1] == "layers" && n >= 3) {
            layered[field[2]] = 1
            for (i = 3; i <= n; ++i) layer_pattern[pattern_of(field[i])] = field[2]
        } else if (field[1] == "below" && n >= 3) {
            lower_count = expand_layers(field[2], lower)
            for (i = 3; i <= n; ++i) {
                upper_count = expand_layers(field[i], upper)
                for (j = 1; j <= lower_count; ++j) {
                    for (k = 1; k <= upper_count; ++k) below[lower[j], upper[k]] = table ":" table_line
                }
            }
        } else if (field[1] == "declared" && n == 3) {
            declared[pattern_of(field[2]) "$"] = field[3]
        } else if (field[1] == "homes" && n >= 3) {
            homed[field[2]] = 1
            for (i = 3; i <= n; ++i) home_pattern[pattern_of(field[i])] = field[2]
        } else if (field[1] == "refuse" && n >= 3) {
            for (i = 3; i <= n; ++i) refused[field[2], field[i]] = 1
        } else if (field[1] == "unchecked" && n >= 2) {
            for (i = 2; i <= n; ++i) unchecked[pattern_of(field[i])] = 1
        } else {
            fail(table ":" table_line ": unknown line: " line)
        }
    }
    close(table)
    for (key in allowed) {
        split(key, pair, SUBSEP)
        if (!(pair[1] in library)) fail(table ": allow names no library " pair[1])
        if (!(pair[2] in library) && !(pair[2] in package)) {
            fail(table ": " pair[1] " may include " pair[2] ", which is no library or package")
        }
    }

    listing = "git ls-files --cached --others --exclude-standard -- " \
              "\"*.h\" \"*.hpp\" \"*.inl\" \"*.cpp\" \"*.c\" \"*.h.in\" \"*.cpp.in\""
    while ((listing | getline path) > 0) {
        tracked[path] = 1
        if (path in single_header) {
            header[single_name[path]] = single_header[path]
        } else {
            for (pattern in offered_family) {
                if (match(path, pattern)) {
                    header[substr(path, RLENGTH + 1)] = offered_family[pattern]
                    header_path[substr(path, RLENGTH + 1)] = path
                }
            }
            for (folder in offered) {
                if (substr(path, 1, length(folder) + 1) != folder "/") continue
                name = substr(path, length(folder) + 2)
                if ((name in header) && header[name] != offered[folder]) {
                    fail(path ": " name " is offered by " header[name] " and " offered[folder])
                }
                header[name] = offered[folder]
                header_path[name] = path
            }
        }
        if (is_unchecked(path)) continue
        owner = owner_of(path)
        for (pattern in owned_by) {
            if (match(path, pattern)) path_used[pattern] = 1
        }
        if (owner != "") files[path] = owner
        else fail(path ": belongs to no library of " table)
        if ((owner in layered) && layer_of(path) != "") layer_holds[layer_of(path)] = 1
    }
    close(listing)
    for (name in header_path) {
        if (layer_of(header_path[name]) != "") folder_layer[folder_of(name)] = layer_of(header_path[name])
    }
    for (path in tracked) {
        for (pattern in declared) {
            if (match(path, pattern)) read_declared_layers(path, declared[pattern])
        }
    }
    for (key in below) {
        split(key, pair, SUBSEP)
        for (i = 1; i <= 2; ++i) {
            if (!(pair[i] in layer_holds)) fail(below[key] ": below names " pair[i] ", a layer of no file")
        }
    }
    for (key in refused) {
        split(key, pair, SUBSEP)
        if (!(pair[1] in library)) fail(table ": refuse names no library " pair[1])
    }
    for (name in homed) {
        if (!(name in library)) fail(table ": homes names no library " name)
    }
    for (name in layered) {
        if (!(name in library)) fail(table ": layers names no library " name)
    }
    for (pattern in owned_by) {
        if (!(pattern in path_used)) fail(table ": " owned_path[pattern] " of " owned_by[pattern] " holds no file")
    }

    # The library targets of the CMake files outside the unchecked folders, each of one library.
    listing = "git ls-files --cached --others --exclude-standard -- \"*CMakeLists.txt\" \"*.cmake\""
    while ((listing | getline path) > 0) {
        if (is_unchecked(path)) continue
        while ((getline line < path) > 0) {
            sub(/#.*/, "", line)
            target = ""
            if (line ~ /^[ \t]*(velm_)?add_library\([A-Za-z_0-9]+([ \t)]|$)/ && line !~ /IMPORTED/) {
                target = line
                sub(/^[ \t]*(velm_)?add_library\(/, "", target)
            } else if (line ~ /^[ \t]*velm_add_section\([0-9]+([ \t)]|$)/) {
                target = line
                sub(/^[ \t]*velm_add_section\(/, "velm_game_section", target)
            }
            if (target == "") continue
            sub(/[ \t)].*/, "", target)
            cmake_target[target] = 1
            owner = library_of_target(target)
            if (owner == "" && (target in library) && !(target in named_targets)) owner = target
            if (owner == "") fail(path ": the library target " target " has no line in " table)
        }
        close(path)
    }
    close(listing)
    for (name in library) {
        if (!(name in named_targets) && !(name in cmake_target)) {
            fail(table ": " name " is no library target of the CMake files")
        }
    }
    for (target in target_library) {
        if (!(target in cmake_target)) fail(table ": " target " is no library target of the CMake files")
    }

    for (path in files) {
        from = files[path]
        line_number = 0
        while ((getline line < path) > 0) {
            ++line_number
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            angled = line ~ /^[ \t]*#[ \t]*include[ \t]*</
            name = line
            sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", name)
            sub(/[">].*/, "", name)
            check_include(path, line_number, from, name, angled)
        }
        close(path)
    }
    exit failed
}'
