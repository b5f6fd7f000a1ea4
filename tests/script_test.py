"""What the Python tests of the scripts share: their arguments
(ENGINE SCRIPTS TMPDIR), the skip (status 77) where a module they need is
missing, a fresh work folder, the failing exit, and a few of the strong
style's self-play records."""
import importlib
import os
import shutil
import subprocess
import sys


def start(name, modules):
    """Skips without the modules; puts SCRIPTS on the path; returns the
    engine and an empty work folder of this run."""
    for module in modules:
        try:
            importlib.import_module(module)
        except ImportError:
            print(' or '.join(modules) + ' missing: skipped')
            sys.exit(77)
    engine, scripts, tmp = sys.argv[1:4]
    sys.path.insert(0, scripts)
    work = os.path.join(tmp, '%s_%d' % (name, os.getpid()))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    return engine, work


def fail(what):
    print('FAIL:', what)
    sys.exit(1)


def strong_records(engine, out, seed):
    """Four short games of the strong style as binary records: OUT.bin."""
    p = subprocess.run([engine, '--style', 'strong', 'selfplay', out, '--games', '4', '--jobs', '2', '--depth', '2',
                        '--seed', str(seed), '--format', 'bin'], capture_output=True, text=True)
    if p.returncode != 0:
        fail('selfplay: ' + p.stderr)
    return out + '.bin'
