#!/usr/bin/python3
"""The self-play generator's binary records read back by the trainer's
reader, and a stopped run resumed.
    selfplay_records_test.py ENGINE SCRIPTS TMPDIR
Exits 77 (skipped) without numpy."""
import os
import shutil
import signal
import subprocess
import time

from script_test import fail, start

engine, work = start('selfplay_records', ['numpy'])
import numpy  # noqa: E402
import train_net  # noqa: E402


def selfplay(out, *extra, **kw):
    cmd = [engine, '--style', 'strong', 'selfplay', os.path.join(work, out), '--jobs', '2', '--depth', '3',
           '--seed', '3'] + list(extra)
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def in_check(fen):
    """The side to move's king attacked, from the FEN's placement."""
    rows = fen.split()[0].split('/')
    board = {}
    for r, row in enumerate(rows):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board[(7 - r, f)] = c
                f += 1
    white = fen.split()[1] == 'w'
    king = [s for s, c in board.items() if c == ('K' if white else 'k')][0]

    def enemy(sq, kinds):
        c = board.get(sq)
        return c is not None and c.isupper() != white and c.lower() in kinds

    r, f = king
    d = 1 if white else -1
    if any(enemy((r + d, f + x), 'p') for x in (-1, 1)):
        return True
    jumps = [(1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)]
    if any(enemy((r + a, f + b), 'n') for a, b in jumps):
        return True
    if any(enemy((r + a, f + b), 'k') for a in (-1, 0, 1) for b in (-1, 0, 1) if a or b):
        return True
    for a, b in [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]:
        kinds = 'rq' if a == 0 or b == 0 else 'bq'
        s = (r + a, f + b)
        while 0 <= s[0] < 8 and 0 <= s[1] < 8:
            if s in board:
                if enemy(s, kinds):
                    return True
                break
            s = (s[0] + a, s[1] + b)
    return False


# The records against the engine's own FEN, score and result of each.
p = selfplay('check', '--games', '4', '--format', 'check')
if p.returncode != 0:
    fail('the check run: %s' % p.stderr)
if not p.stderr.strip().startswith('selfplay: ') or ' positions, ' not in p.stderr or 'games 4/4' not in p.stderr:
    fail('the progress line: %r' % p.stderr)
if any('.part' in n for n in os.listdir(work)):
    fail('part files left: %s' % os.listdir(work))
recs = train_net.read_records([os.path.join(work, 'check.bin')])
lines = open(os.path.join(work, 'check.fen')).read().splitlines()
if len(recs) < 100 or len(recs) != len(lines):
    fail('%d records, %d FEN lines' % (len(recs), len(lines)))
results = set()
for rec, line in zip(recs, lines):
    words = line.split()
    fen = ' '.join(words[:6])
    if train_net.record_fen(rec) != fen:
        fail('record %s, engine %s' % (train_net.record_fen(rec), fen))
    if int(rec['score']) != int(words[6]) or not -20000 < int(rec['score']) < 20000:
        fail('score %d for %s' % (rec['score'], line))
    if int(rec['result']) != int(words[7]) or int(rec['result']) not in (-1, 0, 1):
        fail('result %d for %s' % (rec['result'], line))
    if in_check(fen):
        fail('a position in check: %s' % fen)
    results.add(int(rec['result']) * (1 if words[1] == 'w' else -1))
# Features: 32 slots a view, as many men in each view as on the board.
stm, nstm = train_net.features(recs)
men = numpy.unpackbits(recs['occupied'].astype('<u8').view(numpy.uint8).reshape(-1, 8), axis=1).sum(axis=1)
for view in (stm, nstm):
    if not ((view < train_net.PAD).sum(axis=1) == men).all() or view.max() > train_net.PAD:
        fail('the feature indices')
kings = (stm >= 5 * 64) & (stm < 6 * 64)
if not (kings.sum(axis=1) == 1).all():
    fail('one own king in each side to move view')

# A run stopped and started again goes on from its part files: the good
# part of the first run is kept, and the rest is played to the end.
args = ('--games', '40', '--format', 'bin')
proc = subprocess.Popen([engine, '--style', 'strong', 'selfplay', os.path.join(work, 'cut'), '--jobs', '2', '--depth',
                         '3', '--seed', '3'] + list(args), stderr=subprocess.DEVNULL, start_new_session=True)
state = os.path.join(work, 'cut.part0.state')
deadline = time.time() + 60
while time.time() < deadline and (not os.path.exists(state) or ' played 0 ' in open(state).read()):
    time.sleep(0.05)
os.killpg(proc.pid, signal.SIGKILL)
proc.wait()
if proc.returncode == 0:
    fail('the run ended before it was stopped')
kept = int(open(state).read().split(' bytes ')[1].split()[0])
good = open(os.path.join(work, 'cut.part0.bin'), 'rb').read()[:kept]
p = selfplay('cut', '--seed', '4', *args)
if p.returncode == 0 or "another run's" not in p.stderr:
    fail('a resume with other arguments: %s' % p.stderr)
p = selfplay('cut', *args)
if p.returncode != 0 or 'games 40/40' not in p.stderr:
    fail('the resumed run: %s' % p.stderr)
data = open(os.path.join(work, 'cut.bin'), 'rb').read()
if not kept or len(data) % 32 or not data.startswith(good):
    fail('the resumed records')
p = selfplay('cut', *args)
if p.returncode == 0 or 'there already' not in p.stderr:
    fail('a finished run started again: %s' % p.stderr)
shutil.rmtree(work)
print('ok')
