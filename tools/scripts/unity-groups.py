#!/usr/bin/env python3
"""Sorts a target's sources into unity batches that cannot change what any file means.

A unity batch compiles several .cpp files as one translation unit, one after another. That is
only the same program as compiling them apart when no file sees a name another file of its
batch declares for itself: two files' anonymous namespaces become one, so a helper or constant
of one file could clash with, or (an overload) quietly win over, a name the next file uses.
A file that changes what follows it (a macro left defined, a `using namespace` at file scope,
a system header that brings macros and plain C names) may only be the last file of its batch;
one that does more (a free operator, which templates instantiated at the end of the unit could
find, or compiler settings) is compiled alone.

For every file this reads the names declared at namespace scope in it and in the project's
headers it includes (directly or not), and the identifiers it uses other than as members
(after `.` or `->`; macro names count wherever they stand). Two files may share a batch only
when neither uses a name that the other declares, or that a header only the other includes
declares. A class or enumeration such a header declares is the one class wherever it is seen,
so it only keeps apart a file that declares a name of its own spelt the same. The check reads
the text, not the compiler's view: it errs towards keeping files apart.

    unity-groups.py OUT.cmake BATCH_SIZE PREFIX INCLUDE_DIRS FILE...

(INCLUDE_DIRS: the project's include folders, separated by ';').

writes set_source_files_properties() calls to OUT.cmake (UNITY_GROUP "<PREFIX><n>" for files
in batches of two or more, SKIP_UNITY_BUILD_INCLUSION for the rest).
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
NON_MEMBER_USE = re.compile(r"(?<![\w.])(?<!->)([A-Za-z_]\w*)")
MACRO = re.compile(r"^[A-Z][A-Z0-9_]*$")   # TEST (...), JUCE_... at file scope: macro calls
KEYWORDS = set("""alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class
const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend
goto if inline int long mutable namespace new noexcept nullptr operator private protected public
register reinterpret_cast requires return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid typename union unsigned
using virtual void volatile wchar_t while override final""".split())


def strip_code(text):
    """Removes comments, string and character literals (keeping line structure)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""')
            else:
                out.append(c)
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # (a ' between digits is a digit separator)
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
        else:
            out.append(c)
            i += 1
    return "".join(out)


def analyse(path):
    """Returns (declared names, used identifiers, included project headers, why the file must
    be compiled alone or None, why it may only end a batch or None, the classes and enumerations
    among the declared names)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    code = strip_code(raw)
    is_header = path.endswith((".h", ".hpp"))

    # Preprocessor lines: a macro still defined at the end leaks into the next file.
    defined, undefined = set(), set()
    includes, foreign = [], []
    tail = []            # what makes the file fit only at the end of a batch
    for m in re.finditer(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', raw, re.M):
        if m.group(1) == '"':
            includes.append(m.group(2))
        elif not SAFE_SYSTEM.match(m.group(2)):
            foreign.append(m.group(2))
    body_lines = []
    for line in code.split("\n"):
        s = line.strip()
        if s.startswith("#"):
            m = re.match(r"#\s*define\s+(\w+)", s)
            if m:
                defined.add(m.group(1))
            m = re.match(r"#\s*undef\s+(\w+)", s)
            if m:
                undefined.add(m.group(1))
            if re.match(r"#\s*pragma\s+(pack|GCC\s+(push_options|optimize|target))", s):
                return set(), set(), [], "changes compiler settings", None, set()
            body_lines.append("")
        else:
            body_lines.append(line)
    if is_header:
        defined -= {m for m in defined if m.endswith(("_H", "_H_INCLUDED"))}
    elif defined - undefined:
        tail.append("leaves macros defined: " + ", ".join(sorted(defined - undefined)))
    if foreign:
        tail.append("includes " + ", ".join("<%s>" % f for f in foreign))
    body = "\n".join(body_lines)
    # A member access (a.name, p->name) cannot find a name another file declares at namespace
    # scope. Macros are the exception: the preprocessor replaces them wherever they stand.
    used = set(m.group(1) for m in NON_MEMBER_USE.finditer(body))
    used |= {name for name in IDENT.findall(body) if MACRO.match(name)}
    used -= KEYWORDS

    # Walk the braces: collect each statement made at namespace scope.
    names = set()
    types = set()        # the classes and enumerations among them
    scopes = []          # "ns" for namespaces and extern "C" blocks, "other" for the rest
    stmt_start = 0
    i, n = 0, len(body)
    depth_other = 0

    def declare(statement):
        s = " ".join(statement.split())
        if not s:
            return None
        if re.match(r"using\s+namespace\b", s):
            tail.append("has a file-scope using-directive")
            return None
        if re.search(r"\boperator\b", s) and not re.search(r"::\s*operator\b", s) and not is_header:
            return "declares a free operator"
        s = re.sub(r"^template\s*<.*?>\s*", "", s)
        m = re.match(r"using\s+(\w+)\s*=", s)
        if m:
            names.add(m.group(1))
            return None
        m = re.match(r"using\s+[\w:]*::(\w+)\s*$", s)
        if m:
            names.add(m.group(1))
            return None
        m = re.match(r"namespace\s+(\w+)\s*=", s)
        if m:
            names.add(m.group(1))
            return None
        m = re.match(r"(?:typedef\b.*\b(\w+)\s*$)", s)
        if m:
            names.add(m.group(1))
            return None
        m = re.search(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(\w+)", s)
        if m:
            names.add(m.group(1))
            types.add(m.group(1))
            # A class head declares the class alone: its base classes are names it uses.
            if re.match(r"(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+\w+\s*(?:final\b\s*)?(?::[^{;()=]*)?$", s):
                return None
        # The declarator: the identifier before the first top-level '=', '(', '[' or '{'.
        m = re.search(r"(::\s*)?(~?\w+)\s*(?:<[^<>;]*>)?\s*[=(\[{]", s)
        if m and not m.group(1) and m.group(2) not in KEYWORDS and not MACRO.match(m.group(2)):
            names.add(m.group(2).lstrip("~"))
        # Further declarators: ", name =" / ", name{" / ", name[" / ", name;" / ", name(".
        # Only commas outside parentheses separate declarators: what parentheses enclose are
        # parameters and arguments, and after a member's parameter list a ':' starts the
        # constructor's member initialisers (names of the class, not of the namespace).
        outer = s
        while True:
            inner = re.sub(r"\([^()]*\)", "()", outer)
            if inner == outer:
                break
            outer = inner
        if m and m.group(1):
            outer = re.sub(r"\(\)\s*(?:noexcept\s*)?:(?!:).*$", "()", outer)
        for extra in re.finditer(r",\s*(\w+)\s*(?=[=\[{;(,]|$)", outer):
            if extra.group(1) not in KEYWORDS:
                names.add(extra.group(1))
        # A plain declaration without initialiser: "int counter;" / "static Foo bar;"
        m = re.match(r"(?:[\w:<>,\s\*&]+?)\s+[\*&]*(\w+)\s*$", s)
        if m and m.group(1) not in KEYWORDS:
            names.add(m.group(1))
        return None

    while i < n:
        c = body[i]
        if c == "{":
            head = body[stmt_start:i]
            at_ns_scope = all(k == "ns" for k in scopes)
            if at_ns_scope and re.search(r'(\bnamespace(\s+[\w:]+)?|\bextern\s*""\s*)\s*$', head):
                scopes.append("ns")
            elif at_ns_scope and re.search(r"\benum\b(?!\s+(class|struct)\b)", head):
                # An unscoped enumeration's enumerators are names of the enclosing namespace.
                reason = declare(head)
                if reason:
                    return set(), set(), [], reason, None, set()
                close = body.find("}", i)
                for item in body[i + 1:close].split(","):
                    m = IDENT.match(item.strip())
                    if m:
                        names.add(m.group(0))
                scopes.append("other")
            else:
                if at_ns_scope:
                    reason = declare(head)
                    if reason:
                        return set(), set(), [], reason, None, set()
                scopes.append("other")
            stmt_start = i + 1
        elif c == "}":
            if scopes:
                scopes.pop()
            stmt_start = i + 1
        elif c == ";":
            if all(k == "ns" for k in scopes):
                reason = declare(body[stmt_start:i])
                if reason:
                    return set(), set(), [], reason, None, set()
            stmt_start = i + 1
        i += 1

    return names | defined, used, includes, None, "; ".join(tail) or None, types


SAFE_SYSTEM = re.compile(r"^(juce_\w+/|gtest/|gmock/|benchmark/|BinaryData\.h$|[a-z_]+$|"
                         r"(c[a-z]+|[a-z]*intrin)\.h$)")


def main():
    out, batch, prefix = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    include_dirs = [d for d in sys.argv[4].split(";") if d]
    files = sys.argv[5:]

    cache = {}

    def look(path):
        if path not in cache:
            cache[path] = analyse(path)
        return cache[path]

    def resolve(name, including):
        for base in [os.path.dirname(including)] + include_dirs:
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        return None   # generated or outside the project: not read

    closure = {}

    def headers_of(path):
        """The project headers `path` includes, directly or not, and why it must stay alone."""
        if path in closure:
            return closure[path]
        closure[path] = (set(), None)    # breaks include cycles
        seen, reason = set(), None
        for name in look(path)[2]:
            h = resolve(name, path)
            if h is None or h in seen:
                continue
            seen.add(h)
            sub, sub_reason = headers_of(h)
            seen |= sub
            h_reason = look(h)[3] or look(h)[4]
            reason = reason or (h_reason and "%s %s" % (os.path.basename(h), h_reason)) or sub_reason
        closure[path] = (seen, reason)
        return closure[path]

    info = {}
    alone = {}
    for f in files:
        names, used, _, reason, tail, _ = look(f)
        headers, header_tail = headers_of(f)
        if reason:
            alone[f] = reason
        else:
            info[f] = (names, used, headers, tail or header_tail)

    def header_names(headers):
        result = set()
        for h in headers:
            result |= look(h)[0] - look(h)[5]
        return result

    def header_types(headers):
        result = set()
        for h in headers:
            result |= look(h)[5]
        return result

    def compatible(a, b):
        names_a, used_a, headers_a, _ = info[a]
        names_b, used_b, headers_b, _ = info[b]
        seen_by_b = names_a | header_names(headers_a - headers_b)
        seen_by_a = names_b | header_names(headers_b - headers_a)
        # A class the other file's headers bring is the same class wherever it is seen; it
        # only matters to a file that declares a name of its own that is spelt the same.
        if header_types(headers_a - headers_b) & names_b or header_types(headers_b - headers_a) & names_a:
            return False
        return not (seen_by_b & used_b) and not (seen_by_a & used_a)

    # First fit, in the target's order of sources (the order files take in a batch); then each
    # file that may only end a batch goes into one whose files all come before it.
    order = {f: k for k, f in enumerate(files)}
    groups, has_tail = [], set()
    for tail_pass in (False, True):
        for f in (f for f in files if f in info and bool(info[f][3]) == tail_pass):
            for k, g in enumerate(groups):
                if (len(g) < batch and k not in has_tail
                        and (not tail_pass or all(order[o] < order[f] for o in g))
                        and all(compatible(f, other) for other in g)):
                    g.append(f)
                    break
            else:
                k = len(groups)
                groups.append([f])
            if tail_pass:
                has_tail.add(k)

    lines = ["# Written by tools/scripts/unity-groups.py at configure time: do not edit."]
    single = []
    for k, g in enumerate(groups):
        if len(g) < 2:
            single.extend(g)
            continue
        lines.append("set_source_files_properties(")
        lines.extend('    "%s"' % f for f in g)
        lines.append('    PROPERTIES UNITY_GROUP "%s%d")' % (prefix, k))
    for f, reason in sorted(alone.items()):
        lines.append("# alone: %s: %s" % (f, reason))
    for f in sorted(f for f in info if info[f][3]):
        lines.append("# last of its batch: %s: %s" % (f, info[f][3]))
    if single or alone:
        lines.append("set_source_files_properties(")
        lines.extend('    "%s"' % f for f in sorted(single + list(alone)))
        lines.append("    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)")
    text = "\n".join(lines) + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
