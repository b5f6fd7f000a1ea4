#!/usr/bin/python3
"""The exporter and the engine agree: on a hundred positions of the engine's
own games, the engine's integer net (zanquira --eval-file NET eval FEN) gives
the exporter's integer value to the centipawn (the engine rounds toward
zero) and the float model's within the rounding of the weights to integers:
at most 12 centipawns apart and 4 on average (output weights in 1024ths;
in 64ths the average was 12).

    net_agreement_test.py ENGINE SCRIPTS TMPDIR

Exits 77 (skipped) without torch or numpy."""
import os
import shutil
import subprocess

from script_test import fail, start, strong_records

engine, work = start('net_agreement', ['numpy', 'torch'])
import torch  # noqa: E402
import export_net  # noqa: E402
import train_net  # noqa: E402

recs = train_net.read_records([strong_records(engine, os.path.join(work, 'd'), 7)])[:100]
if len(recs) < 100:
    fail('only %d records' % len(recs))

# A model of its own, with output weights large enough that the values
# spread over a few hundred centipawns.
torch.manual_seed(11)
torch.set_num_threads(1)
model = train_net.build_model(torch, 32)
with torch.no_grad():
    model.ft.weight.uniform_(-0.1, 0.1)
    model.ft.weight[train_net.PAD].zero_()
    model.ft_bias.uniform_(0.0, 0.5)
    model.out.weight.uniform_(-0.5, 0.5)
    model.out.bias.fill_(0.05)
ck = os.path.join(work, 'checkpoint.pt')
torch.save({'model': model.state_dict(), 'epoch': 0, 'hidden': 32}, ck)
net_file = os.path.join(work, 'net.zqn')
if export_net.main([ck, net_file]) != 0:
    fail('export')

stm, nstm = train_net.features(recs)
with torch.no_grad():
    floats = model(torch.from_numpy(stm), torch.from_numpy(nstm)).numpy() * train_net.NET_SCALE
integers = export_net.integer_eval(export_net.read_net(net_file), stm, nstm)
worst = total = 0.0
for rec, fl, it in zip(recs, floats, integers):
    fen = train_net.record_fen(rec)
    p = subprocess.run([engine, '--eval-file', net_file, 'eval', fen], capture_output=True, text=True)
    line = [x for x in p.stdout.splitlines() if x.startswith('net: ')]
    if p.returncode != 0 or not line:
        fail('eval %s: %s%s' % (fen, p.stdout, p.stderr))
    value = int(line[0].split()[1])
    if abs(value - it) >= 1:
        fail('%s: the engine says %d, the exporter\'s integers %.2f' % (fen, value, it))
    if abs(value - fl) > 12:
        fail('%s: the engine says %d, the float model %.2f' % (fen, value, fl))
    worst = max(worst, abs(value - fl))
    total += abs(value - fl)
if total / len(recs) > 4:
    fail('the engine %.2f cp from the float model on average' % (total / len(recs)))
print('100 positions: values %.0f..%.0f cp, %.2f cp from the float model on average, %.2f at most' % (
    floats.min(), floats.max(), total / len(recs), worst))
shutil.rmtree(work, ignore_errors=True)
