#!/usr/bin/env python3
"""Makes a program's manual page (section 1) from what the program itself prints.

    qivo_manual.py PROGRAM OUTPUT.1.gz [--lang en|es]
    qivo_manual.py --check PROGRAM...        every page made and read by man: a warning fails, and so
                                             does an entry of the help the page does not show once,
                                             in its section and order

The page is built from `PROGRAM --help` and `PROGRAM --version` in the language asked for, so it
never says anything the program does not. The help has one shape (see shared/sistema/uQivoOrdenes.h):

    Usage: PROGRAM SYNOPSIS
    Summary (one sentence, maybe over two lines).

    Description paragraphs.

    Heading:
      TERM                  text, going on at the text's column
      a line of its own, such as an example
"""
import gzip
import os
import re
import subprocess
import sys
import tempfile

FIXED = {
    'en': {'NAME': 'NAME', 'SYNOPSIS': 'SYNOPSIS', 'DESCRIPTION': 'DESCRIPTION', 'MANUAL': 'User Commands'},
    'es': {'NAME': 'NOMBRE', 'SYNOPSIS': 'SINOPSIS', 'DESCRIPTION': 'DESCRIPCIÓN', 'MANUAL': 'Órdenes de usuario'},
}
TEXT_COLUMN = 24


def run(program, arg, lang):
    env = dict(os.environ, QIVO_LANG=lang, QT_QPA_PLATFORM='offscreen')
    r = subprocess.run([program, arg], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    if r.returncode != 0:
        sys.exit(f'{program} {arg} ended with {r.returncode}: {r.stderr.decode(errors="replace")}')
    return r.stdout.decode('utf-8').replace('\r', '')


def esc(text):
    text = text.replace('\\', '\\e').replace('-', '\\-')
    return '\\&' + text if text.startswith(('.', "'")) else text


def term(text):
    """Option names bold, value names (capitals) italic, the leading word of a command bold."""
    out = []
    for i, word in enumerate(text.split(' ')):
        bare = word.rstrip(',')
        tail = word[len(bare):]
        if bare.startswith('-') or (i == 0 and not re.fullmatch(r'[A-Z0-9_.\[\]:|-]+', bare)):
            out.append(f'\\fB{esc(bare)}\\fR{tail}')
        elif re.fullmatch(r'[A-Z_]+[A-Z0-9_.\[\]:|-]*', bare.strip('[]|')):
            out.append(f'\\fI{esc(bare)}\\fR{tail}')
        else:
            out.append(esc(word))
    return ' '.join(out)


def parse(help_text):
    lines = help_text.rstrip('\n').split('\n')
    m = re.match(r'^[^:]+: (\S+) ?(.*)$', lines[0])
    if not m or len(lines) < 2:
        sys.exit(f'the help does not start with a usage line and a summary: {lines[:2]}')
    program, synopsis = m.group(1), m.group(2)
    i = 1
    summary = []
    while i < len(lines) and lines[i].strip():  # the summary, broken as the help's width asks
        summary.append(lines[i].strip())
        i += 1
    summary = ' '.join(summary)
    description, sections = [], []
    paragraph = []
    while i < len(lines) and not re.match(r'^\S.*:$', lines[i]):
        if lines[i].strip():
            paragraph.append(lines[i].strip())
        elif paragraph:
            description.append(' '.join(paragraph))
            paragraph = []
        i += 1
    if paragraph:
        description.append(' '.join(paragraph))
    for line in lines[i:]:
        if not line.strip():
            continue
        if re.match(r'^\S.*:$', line):
            sections.append((line[:-1], []))
            continue
        if not sections:
            sys.exit(f'text outside a section: {line}')
        items = sections[-1][1]
        if line.startswith(' ' * 4) and items:  # a text that goes on
            items[-1][1].append(line.strip())
            continue
        # The term ends at the first run of two blanks (a term of one character, "0", too).
        m = re.match(r'^  (\S.*?)(?: {2,}(\S.*))?$', line)
        if not m:
            sys.exit(f'cannot read the help line: {line}')
        items.append([m.group(1), [m.group(2)] if m.group(2) else []])
    return program, synopsis, summary, description, sections


def page(program_path, lang):
    fixed = FIXED[lang]
    program, synopsis, summary, description, sections = parse(run(program_path, '--help', lang))
    # "PROGRAM VERSION", then the suite and its version: the page's source.
    version = run(program_path, '--version', lang).split('\n')
    source = version[1] if len(version) > 1 and version[1] else version[0]
    # No hyphenation and a ragged right edge: the terms and values ("left,top,right,bottom") are
    # typed as they stand, without wide gaps around a long one.
    out = [f'.TH {esc(program.upper())} 1 "" "{esc(source)}" "{fixed["MANUAL"]}"', '.nh', '.ad l',
           f'.SH {fixed["NAME"]}', f'{esc(program)} \\- {esc(summary.rstrip("."))}',
           f'.SH {fixed["SYNOPSIS"]}', f'.B {esc(program)}', esc(synopsis),
           f'.SH {fixed["DESCRIPTION"]}']
    out.append(esc(summary))
    for p in description:
        out += ['.PP', esc(p)]
    for heading, items in sections:
        out.append(f'.SH {esc(heading.upper())}')
        literal = [t for t, text in items if not text]
        for t, text in items:
            if text:
                out += ['.TP', term(t), esc(' '.join(text))]
        if literal:  # examples: as typed, one a line
            out += ['.PP', '.nf', '.RS'] + [esc(t) for t in literal] + ['.RE', '.fi']
    return program, '\n'.join(out) + '\n'


def rendered_sections(text):
    """The page as man shows it: heading -> its lines (without formatting)."""
    text = re.sub('\x1b\\[[0-9;]*m', '', re.sub('.\b', '', text))
    text = text.replace('\u2212', '-').replace('\u2010', '-')
    sections, current = {}, None
    for line in text.split('\n'):
        if line and not line[0].isspace():
            current = sections.setdefault(line.strip(), [])
        elif current is not None:
            current.append(line.strip())
    return sections


def compare(help_text, shown):
    """What of the help the page shown by man misses: every entry of every section, once, in order."""
    _, _, _, _, sections = parse(help_text)
    found = rendered_sections(shown)
    problems = []
    for heading, items in sections:
        lines = found.get(heading.upper())
        if lines is None:
            problems.append(f'no section {heading.upper()}')
            continue
        where = 0
        for t, text in items:
            if not text:
                continue
            starts = [k for k, l in enumerate(lines) if l == t or l.startswith(t + ' ')]
            if len(starts) != 1:
                problems.append(f'{heading}: "{t}" shown {len(starts)} times')
            elif starts[0] < where:
                problems.append(f'{heading}: "{t}" out of order')
            else:
                where = starts[0]
    return problems


def write(program_path, output, lang):
    _, text = page(program_path, lang)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    # No name or time in the gzip header: the same page makes the same file.
    with open(output, 'wb') as f, gzip.GzipFile(filename='', mode='wb', fileobj=f, mtime=0, compresslevel=9) as z:
        z.write(text.encode('utf-8'))


def check(programs):
    """Each page, in each language, read by man as lintian reads it: any warning fails."""
    failed = False
    with tempfile.TemporaryDirectory() as d:
        for p in programs:
            for lang in FIXED:
                out = os.path.join(d, f'{os.path.basename(p)}.{lang}.1.gz')
                write(p, out, lang)
                env = dict(os.environ, LC_ALL='C.UTF-8', MANROFFSEQ='', MANWIDTH='80')
                r = subprocess.run(['man', '--warnings', '-E', 'UTF-8', '-l', '-Tutf8', '-Z', out],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                warnings = r.stderr.decode(errors='replace').strip()
                # The page as a reader sees it holds every entry of the help.
                shown = subprocess.run(['man', '-E', 'UTF-8', '-l', out], env=dict(env, MANPAGER='cat', PAGER='cat'),
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode('utf-8', 'replace')
                problems = compare(run(p, '--help', lang), shown)
                if r.returncode != 0 or warnings or problems:
                    said = ([warnings] if warnings else []) + ([f'man ended with {r.returncode}'] if r.returncode else [])
                    print(f'{p} ({lang}): ' + '; '.join(said + problems))
                    failed = True
                else:
                    print(f'{os.path.basename(p)} ({lang}): fine')
    return 1 if failed else 0


def main(argv):
    if argv[:1] == ['--check']:
        return check(argv[1:])
    lang = 'en'
    if '--lang' in argv:
        k = argv.index('--lang')
        lang = argv[k + 1]
        del argv[k:k + 2]
    if len(argv) != 2 or lang not in FIXED:
        sys.exit(__doc__)
    write(argv[0], argv[1], lang)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
