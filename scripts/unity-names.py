#!/usr/bin/env python3
"""Checks that the sources compiled together in unity batches keep their file-local names apart.

Reads the list the build writes (build/unity-sources.txt: a line "target <name>", then one source
per line) and reports every name that two sources of one target define at file scope, in an
anonymous namespace or as static: such names meet when the two sources share a batch, and either
fail to compile or, as overloads, can silently change which function a call reaches. A reported
source is given a name of its own or is left out of the batches (SKIP_UNITY_BUILD_INCLUSION).
The scan reads declarations the way this project writes them; it is a guard, not a C++ parser.
"""
import collections
import re
import sys

KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'operator', 'namespace', 'template',
            'typename', 'const', 'static', 'inline', 'constexpr', 'struct', 'class', 'enum', 'using',
            'typedef', 'void', 'int', 'bool', 'char', 'unsigned', 'auto', 'noexcept', 'override',
            'new', 'delete', 'extern', 'thread_local', 'TEST', 'TEST_F', 'TEST_P'}


def strip(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    text = re.sub(r'^\s*#(?:[^\n]*\\\n)*[^\n]*', '', text, flags=re.M)
    return text


def local_names(path):
    """File-local names of one source: {name: kind}."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    names = {}
    stack = []  # 'anon', 'ns' or 'block'
    last = 0
    for m in re.finditer(r'\bnamespace\s*\{|\bnamespace\s+[\w:]+\s*\{|\{|\}|;', text):
        token = m.group(0)
        piece = text[last:m.start()].strip()
        last = m.end()
        in_anon = 'anon' in stack and all(k != 'block' for k in stack)
        at_file = all(k == 'ns' for k in stack)
        if piece and (in_anon or at_file):
            is_static = re.match(r'(?:template\s*<[^>]*>\s*)?static\b', piece) is not None
            if in_anon or is_static:
                for name in declared(piece, token):
                    names[name] = True
        # enumerators of an enumeration at file-local scope
        if token == '{' and (in_anon or at_file) and re.match(r'enum\b(?!\s+class)(?!\s+struct)', piece):
            close = text.find('}', m.end())
            if in_anon:
                for item in text[m.end():close].split(','):
                    item = item.split('=')[0].strip()
                    if re.fullmatch(r'\w+', item):
                        names[item] = True
        if token.startswith('namespace'):
            stack.append('anon' if re.match(r'namespace\s*\{', token) else 'ns')
        elif token == '{':
            stack.append('block')
        elif token == '}' and stack:
            stack.pop()
    return names


def declared(piece, token):
    if piece.startswith(('using ', 'typedef ', 'friend ', 'extern "C"')):
        return []
    m = re.match(r'enum(?:\s+(?:class|struct))?\s+(\w+)', piece)
    if m:
        return [m.group(1)]
    m = re.search(r'\b(?:class|struct|union)\s+(\w+)[^()]*$', piece)
    if m:
        return [m.group(1)]
    m = re.search(r'(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const)?\s*(?:noexcept)?\s*(?:->[^{;]*)?$', piece)
    if m and m.group(1) not in KEYWORDS and token in ('{', ';'):
        return [m.group(1)]
    m = re.search(r'(\w+)\s*(?:\[[^\]]*\])*\s*(?:=.*)?$', piece, flags=re.S)
    if m and m.group(1) not in KEYWORDS and not m.group(1).isdigit():
        return [m.group(1)]
    return []


def main(list_file):
    targets = collections.defaultdict(list)
    target = None
    for line in open(list_file, encoding='utf-8'):
        line = line.strip()
        if line.startswith('target '):
            target = line[7:]
        elif line and target:
            targets[target].append(line)
    failures = 0
    for target, sources in sorted(targets.items()):
        where = collections.defaultdict(list)
        for source in sources:
            for name in local_names(source):
                where[name].append(source)
        for name, found in sorted(where.items()):
            if len(found) > 1:
                failures += 1
                print(f'{target}: file-local name "{name}" in ' + ' and '.join(found))
    if failures:
        print(f'{failures} file-local names meet in unity batches', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
