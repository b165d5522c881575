#!/usr/bin/env python3
"""Doxygen input filter: the headers' plain comments are their documentation.

The // lines directly above a declaration become its documentation (///), a // comment after a
member on its line documents that member (///<), and the comment that opens a file describes
the file (the file's "#pragma once" becomes its @file marker). Separator lines ("// ---- x")
and lint markers stay plain comments. The line count is kept, so warnings point at the header.
"""
import re
import sys

KEEP = re.compile(r'^\s*//\s*(-{3,}|=+|NOLINT)')
LINE_COMMENT = re.compile(r'^(\s*)//(?![/!])(.*)$')
# A member or enumerator with a comment after it on the same line.
TRAILING = re.compile(r'^(\s*[^/\s#].*?[;,])(\s*)//(?![/!])\s?(.*)$')
STATEMENT = re.compile(r'^\s*(case\b|return\b|if\b|for\b|while\b|else\b|do\b|\}|break\b)')


# A one-line declaration of a function: its name.
FUNCTION = re.compile(r'^\s*(?:[\w:<>,*&\s]+?\s)?[*&]?(~?\w+)\s*\([^;{]*\)[^;{/]*(;|\{.*\}\s*;?)\s*$')


def convert(lines):
    out = []
    # The function documented by the comment right above it, while the declarations that follow
    # it without a break (a property's getter, setter and event, say) share that comment.
    shared = None
    comment = []
    for line in lines:
        # The reference is of the public interface: what derived classes override is left to
        # the headers.
        if line.strip() == 'protected:':
            out.append(line.replace('protected:', 'private:'))
            shared, comment = None, []
            continue
        if line.strip() == '#pragma once':
            out.append('/// @file')
            continue
        if KEEP.match(line):
            out.append(line)
            shared, comment = None, []
            continue
        m = LINE_COMMENT.match(line)
        if m:
            out.append(f'{m.group(1)}///{m.group(2)}')
            comment.append(m.group(2).strip())
            continue
        function = FUNCTION.match(line)
        if function and shared and not comment:
            out.append(f'{line}  ///< {shared}')
            continue
        shared = ' '.join(comment) if function and comment else None
        comment = []
        m = TRAILING.match(line)
        if m and not STATEMENT.match(line):
            out.append(f'{m.group(1)}{m.group(2)}///< {m.group(3)}')
            shared = None
            continue
        out.append(line)
    return out


def main(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    sys.stdout.write('\n'.join(convert(lines)))


if __name__ == '__main__':
    main(sys.argv[1])
