#!/usr/bin/env python3
"""Moves platform/** from namespace engine to namespace platform; every caller
follows. Inside the platform's code the engine's types are written engine::.
Run from the repository's root on a clean tree, then build and commit:

    python3 tools/platform_namespace.py

A second run (after a merge brought code written for the old namespace) moves
what is new and leaves the rest as it is."""
import pathlib
import re
import subprocess

ROOT = pathlib.Path('.')
SRC = ('.h', '.cpp')
def files(*dirs):
    for d in dirs:
        for p in sorted((ROOT / d).rglob('*')):
            if p.suffix in SRC and p.is_file():
                yield p

# Names at namespace scope (this tree never indents a namespace's body).
DECL = [re.compile(r'^(?:class|struct|enum class|enum)\s+(\w+)\b(?!;)[^;]*$', re.M),
        re.compile(r'^using\s+(\w+)\s*=', re.M),
        re.compile(r'^(?:inline\s+)?constexpr\s+[\w:<>]+\s+(\w+)\s*=', re.M),
        re.compile(r'^(?!return|using|namespace|class|struct|enum|template|typedef|friend|static_assert)'
                   r'\w[\w:<>, \*&]*?[\w>\*&] \*?&?(\w+)\([^;{]*\)\s*;', re.M)]
def declared(paths, ns=('engine',)):
    names = set()
    for p in paths:
        text = p.read_text()
        for n in ns:
            for m in re.finditer(r'^namespace ' + n + r' \{\n(.*?)^\}  // namespace ' + n, text,
                                 re.M | re.S):
                for rx in DECL:
                    names.update(rx.findall(m.group(1)))
    return names

PLATFORM_DIRS = ('platform', 'tests/platform')  # the code and its tests move together
plat_headers = [p for p in files('platform') if p.suffix == '.h']
# Before the move the platform's names sit in namespace engine; after it (a
# second run, after a merge) in namespace platform.
PLATFORM = declared(plat_headers, ('engine', 'platform')) - {'Console', 'GameObject', 'Text', 'World'}
ENGINE = declared(p for p in files('engine', 'tests/support') if p.suffix == '.h') - PLATFORM
# Test helpers of tests/platform that live in namespace engine move along.
PLATFORM |= declared((p for p in files('tests/platform') if p.suffix == '.h'), ('engine', 'platform'))
PLATFORM -= ENGINE
assert len(PLATFORM) > 20, sorted(PLATFORM)

LITERAL = re.compile(r'(R"\(.*?\)"|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|//.*$)')

def sub_outside_comments(line, rx, repl):
    """Substitutes in the code of a line, never in its literals or its comment."""
    if line.lstrip().startswith('#include'):
        return line
    parts = LITERAL.split(line)
    return ''.join(rx.sub(repl, part) if i % 2 == 0 else part for i, part in enumerate(parts))

def engine_names(names):
    return re.compile(r'(?<![\w:./>"-])(?<!using )(' + '|'.join(sorted(names, key=len, reverse=True)) +
                      r')\b(?!\.h)')
platform_q = re.compile(r'\bengine::(' + '|'.join(sorted(PLATFORM, key=len, reverse=True)) + r')\b')

# Names a file declares itself (aliases, helpers) shadow the engine's there.
OWN = [re.compile(r'^\s*using\s+(\w+)\s*=', re.M),
       re.compile(r'^\w[\w:<>, \*&]*? \*?&?(\w+)\([^;]*?\)\s*(?:const\s*)?\{', re.M)]

def qualify(body, rx):
    lines = [sub_outside_comments(l, rx, r'engine::\1').replace('engine::engine::', 'engine::')
             for l in body.split('\n')]
    return '\n'.join(lines)

def move_block(m, rx):
    body = m.group(1)
    # Engine classes declared ahead inside the block stay engine's.
    ahead = [l for l in re.findall(r'^(?:class|struct) (\w+);$', body, re.M) if l not in PLATFORM]
    rest = re.sub(r'^(?:class|struct) (\w+);\n', lambda d: '' if d.group(1) in ahead else d.group(0),
                  body, flags=re.M)
    if not rest.strip():
        return m.group(0)  # only the engine's classes, declared ahead (moved already)
    body = re.sub(r'^\n{2,}', '\n\n', qualify(rest, rx))
    head = ''
    if ahead:
        head = ('namespace engine {\n\n' + ''.join(f'class {n};\n' for n in ahead) +
                '\n}  // namespace engine\n\n')
    return head + 'namespace platform {' + body + '}  // namespace platform'

for p in files(*PLATFORM_DIRS):
    text = p.read_text()
    own = {n for rx in OWN for n in rx.findall(text)}
    rx = engine_names(ENGINE - own)
    new = re.sub(r'^namespace engine \{(.*?)^\}  // namespace engine', lambda m: move_block(m, rx),
                 text, flags=re.M | re.S)
    # A second run: code merged into a moved file may name the engine's types bare.
    new = re.sub(r'^(namespace platform \{)(.*?)(^\}  // namespace platform)',
                 lambda m: m.group(1) + qualify(m.group(2), rx) + m.group(3), new, flags=re.M | re.S)
    if new != text:
        p.write_text(new)

# Every caller: engine::X for a platform X becomes platform::X.
for p in files('app', 'bench', 'game', 'render', 'server', 'tests', 'tools', 'platform', 'engine'):
    text = p.read_text()
    new = platform_q.sub(r'platform::\1', text)
    if 'using namespace engine;' in new and re.search(r'\b(' + '|'.join(PLATFORM) + r')\b', new) \
            and 'using namespace platform;' not in new and not str(p).startswith('platform'):
        new = new.replace('using namespace engine;', 'using namespace engine;\nusing namespace platform;', 1)
    if new != text:
        p.write_text(new)

# The pages that name them (the map, docs/architecture.md, is left to its editor).
for p in sorted(ROOT.glob('docs/*.md')) + [ROOT / 'README.md']:
    if p.name == 'architecture.md':
        continue
    text = p.read_text()
    new = platform_q.sub(r'platform::\1', text)
    if new != text:
        p.write_text(new)
print(len(PLATFORM), 'platform names:', ' '.join(sorted(PLATFORM)))

# Only the lines moved are formatted again (the qualified names made some longer).
subprocess.run(['git', 'add', '-A'], check=True)
subprocess.run(['git', 'clang-format', '-q', '--extensions', 'h,cpp'], check=False)
subprocess.run(['git', 'add', '-A'], check=True)
