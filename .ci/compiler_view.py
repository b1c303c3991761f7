"""What the compiler sees of a source folder, for the house checks (check-include-layers,
check-namespaces).

Every .cpp and .h file of the folder is preprocessed by the compiler on its own, with the
project's include paths (the folder itself, Qt's headers as system headers). The preprocessor's
line markers tell which file includes which, at which line, and which file and line every token
it hands to the parser stands on: continued lines, comments, macros, token pasting and digraphs
are all resolved by the compiler, not by a reading of the text. A file the compiler cannot
preprocess is refused with the compiler's own words.

Each header is preprocessed as a file of its own too: an include the header guard skips in one
file (the header was already included) is then seen where the header comes first, or the
include that brought it in earlier breaks the order itself.
"""

import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FOLDERS = ["platform", "core", "tables", "link", "actuators", "positions", "editors", "operation", "app"]
RANK = {name: i for i, name in enumerate(FOLDERS)}
QT_MODULES = ["Qt6Core", "Qt6Gui", "Qt6Widgets", "Qt6SerialPort", "Qt6PrintSupport"]

MARKER_BYTES = re.compile(rb'^# (\d+) "((?:[^"\\\n]|\\.)*)"((?: \d+)*)$', re.M)


def _qt_flags():
    """Qt's include folders as system folders, and its definitions, as the build gives them."""
    try:
        out = subprocess.run(["pkg-config", "--cflags"] + QT_MODULES, capture_output=True, text=True,
                             check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = []
        try:
            root = subprocess.run(["qmake6", "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                                  text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            sys.exit("the checks need Qt's headers: neither pkg-config nor qmake6 names them")
        out = ["-I" + root] + ["-I" + os.path.join(root, m.replace("Qt6", "Qt")) for m in QT_MODULES]
    flags = []
    for f in out:
        flags += ["-isystem", f[2:]] if f.startswith("-I") else [f]
    return flags


def compiler():
    return os.environ.get("QZ_CHECK_CXX") or shutil.which("g++") or "c++"


def sources(src):
    """The .cpp and .h files of the folder, relative to it, sorted."""
    found = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in files:
            path = os.path.join(root, name)
            if name.endswith((".cpp", ".h")) and os.path.isfile(path):
                found.append(os.path.relpath(path, src))
    return sorted(found)


def folder_of(rel):
    """The folder a file of the source folder stands in; a file directly in it stands with app."""
    return rel.split("/", 1)[0] if "/" in rel else "app"


def _unescape(s):
    return re.sub(r"\\([0-7]{1,3}|.)",
                  lambda m: chr(int(m.group(1), 8)) if m.group(1)[0] in "01234567" else m.group(1), s)


class Unit:
    """One file preprocessed on its own: what it included where, and the lines of the source
    folder's files the parser was handed, each with its file and line."""

    def __init__(self, rel):
        self.rel = rel
        self.includes = []   # (including file, line, included file or its absolute path, system)
        self.lines = []      # (file, line, text) of the source folder's files, in order
        self.errors = []     # the compiler's words when it could not preprocess the file


def preprocess(src, rel, flags, want_text):
    base = os.path.realpath(src)
    unit = Unit(rel)
    # The whole preprocessing, even where only the includes are wanted: -fdirectives-only would
    # be quicker, but it does not take "%:include" for a directive, and the compiler does.
    proc = subprocess.run([compiler(), "-std=c++17", "-fPIC", "-w", "-E", "-x", "c++", "-I", "."] + flags
                          + [rel, "-o", "-"], cwd=src, capture_output=True)
    if proc.returncode != 0:
        for line in proc.stderr.decode("utf-8", "replace").splitlines():
            if ": error: " in line or ": fatal error: " in line:
                unit.errors.append(line)
        if not unit.errors:
            unit.errors.append(rel + ": the compiler cannot preprocess it")
    resolved = {}

    def ours(path):
        if path not in resolved:
            real = os.path.realpath(os.path.join(src, path)) if not path.startswith("<") else None
            if real is not None and real.startswith(base + "/"):
                resolved[path] = os.path.relpath(real, base)
            else:
                resolved[path] = None
        return resolved[path]

    out = proc.stdout
    stack = []  # [path, line of the next output line]
    aliases = {}  # a name a #line directive gave: the file it stands in
    pos = 0
    for m in MARKER_BYTES.finditer(out):
        if stack:
            # The lines between the last marker and this one belong to the file on top.
            top = stack[-1]
            if want_text and m.start() > pos and ours(top[0]) is not None:
                for i, text in enumerate(out[pos:m.start() - 1].decode("utf-8", "surrogateescape").split("\n")):
                    unit.lines.append((ours(top[0]), top[1] + i, text))
            top[1] += out.count(b"\n", pos, m.start())
        pos = m.end() + 1
        number = int(m.group(1))
        path = _unescape(m.group(2).decode("utf-8", "surrogateescape"))
        flagtext = m.group(3).split()
        if not flagtext and stack and ours(stack[-1][0]) is not None and path != stack[-1][0] \
                and not path.startswith("<") and aliases.get(path) != stack[-1][0]:
            # A #line directive naming another file: what follows stays the file's own, and the
            # file is refused, since its lines and what it includes would be told elsewhere.
            unit.errors.append("%s: a #line directive names another file (\"%s\"): the check cannot place what follows"
                               % (ours(stack[-1][0]), path))
            aliases[path] = stack[-1][0]
        path = aliases.get(path, path)
        if b"1" in flagtext:
            if stack and ours(stack[-1][0]) is not None:
                parent, line = stack[-1]
                outside = None if ours(path) is not None else os.path.realpath(os.path.join(src, path))
                unit.includes.append((ours(parent), line, ours(path) or outside, b"3" in flagtext))
            stack.append([path, number])
        elif b"2" in flagtext:
            while stack and stack[-1][0] != path:
                stack.pop()
            if stack:
                stack[-1][1] = number
            else:
                stack.append([path, number])
        elif stack:
            stack[-1] = [path, number]
        else:
            stack.append([path, number])
    if stack and want_text and pos < len(out) and ours(stack[-1][0]) is not None:
        top = stack[-1]
        for i, text in enumerate(out[pos:].decode("utf-8", "surrogateescape").split("\n")):
            unit.lines.append((ours(top[0]), top[1] + i, text))
    return unit


def preprocess_all(src, want_text, files=None):
    flags = _qt_flags()
    files = sources(src) if files is None else files
    jobs = int(os.environ.get("QZ_CHECK_JOBS") or os.cpu_count() or 2)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda rel: preprocess(src, rel, flags, want_text), files))


def refusal_lines(units):
    """The compiler's refusals, once each."""
    seen = []
    for u in units:
        for e in u.errors:
            if e not in seen:
                seen.append(e)
    return seen


def sort_key(line):
    m = re.match(r"^([^:]*):(\d+):", line)
    return (m.group(1), int(m.group(2)), line) if m else (line.split(":", 1)[0], 0, line)
