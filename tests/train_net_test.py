#!/usr/bin/python3
"""A tiny training run on the engine's records: a checkpoint, a resumed
epoch, a run started from its weights or from its exported net, an
exported net the reader accepts and the same net corrupted, refused.
    train_net_test.py ENGINE SCRIPTS TMPDIR
Exits 77 (skipped) without torch or numpy."""
import os
import shutil
import subprocess
import sys

from script_test import fail, start, strong_records

engine, work = start('train_net', ['numpy', 'torch'])
import numpy as np  # noqa: E402
import torch  # noqa: E402
import export_net  # noqa: E402
import train_net  # noqa: E402

data = strong_records(engine, os.path.join(work, 'd'), 5)
out = os.path.join(work, 'run')
common = [data, '--out', out, '--hidden', '32', '--batch', '64', '--threads', '1', '--valid', '0.1']
torch.set_num_threads(1)
if train_net.main(common + ['--epochs', '1']) != 0:
    fail('the first epoch')
ck = torch.load(os.path.join(out, 'checkpoint.pt'))
ck1_loss = ck['valid_loss']
if ck['epoch'] != 1 or not np.isfinite(ck['valid_loss']) or not 0 <= ck['valid_loss'] < 0.25:
    fail('the checkpoint: epoch %d, validation loss %f' % (ck['epoch'], ck['valid_loss']))
first = ck['model']['out.weight'].clone()
if train_net.main(common + ['--epochs', '2', '--resume']) != 0:
    fail('the resumed epoch')
ck = torch.load(os.path.join(out, 'checkpoint.pt'))
if ck['epoch'] != 2 or torch.equal(first, ck['model']['out.weight']):
    fail('the resumed checkpoint')

# A run started from that one begins where it ended: its first epoch's
# validation loss is below the first run's first.
warm = os.path.join(work, 'warm')
warm_args = [data, '--out', warm, '--hidden', '32', '--batch', '64', '--threads', '1', '--valid', '0.1']
if train_net.main(warm_args + ['--epochs', '1', '--lr', '0.0002', '--init', os.path.join(out, 'checkpoint.pt')]) != 0:
    fail('the run from a checkpoint')
if not torch.load(os.path.join(warm, 'checkpoint.pt'))['valid_loss'] < ck1_loss:
    fail('the run from a checkpoint did not start from it')

net = os.path.join(work, 'n.zqn')
if export_net.main([os.path.join(out, 'checkpoint.pt'), net]) != 0:
    fail('the export')
raw = open(net, 'rb').read()
read = export_net.read_net(net)
if read['hidden'] != 32 or len(raw) != 40 + export_net.payload_bytes(32):
    fail('the net read back')
# A run may start from an exported net (a kept net's checkpoint may be on
# another machine): its weights come back to the same integers, and the
# run begins where the net ended.
back = export_net.quantise(export_net.float_state(torch, read), read['out_scale'])
if any(not np.array_equal(back[k], read[k]) for k in ('ft_weight', 'ft_bias', 'out_weight', 'out_bias')):
    fail('an exported net read back as weights does not give its integers again')
from_net = os.path.join(work, 'from-net')
if train_net.main([data, '--out', from_net, '--hidden', '32', '--batch', '64', '--threads', '1', '--valid', '0.1',
                   '--epochs', '1', '--lr', '0.0002', '--init', net]) != 0:
    fail('the run from a net file')
if not torch.load(os.path.join(from_net, 'checkpoint.pt'))['valid_loss'] < ck1_loss:
    fail('the run from a net file did not start from it')

# The integer net stays near the float model on the records.
recs = train_net.read_records([data])
stm, nstm = train_net.features(recs)
model = train_net.build_model(torch, 32)
model.load_state_dict(ck['model'])
with torch.no_grad():
    fl = model(torch.from_numpy(stm), torch.from_numpy(nstm)).numpy() * export_net.NET_SCALE
diff = np.abs(export_net.integer_eval(read, stm, nstm) - fl)
if diff.mean() > 10 or diff.max() > 40:
    fail('float and integer nets %.2f cp apart on average, %.2f at most' % (diff.mean(), diff.max()))

# Each fault refused, naming it.
flipped = bytearray(raw)
flipped[100] ^= 1
cases = [(bytes(flipped), 'checksum'), (raw[:-2], 'bytes of weights'), (b'XXXX' + raw[4:], 'magic'),
         (raw[:4] + b'\x02' + raw[5:], 'version'), (raw[:20], 'header')]
for bad, why in cases:
    try:
        export_net.parse_net(bad)
        fail('a bad net accepted (%s)' % why)
    except export_net.NetFileError as e:
        if why not in str(e):
            fail('refused for %r, not for the %s' % (str(e), why))
with open(net, 'wb') as f:
    f.write(flipped)
p = subprocess.run([sys.executable, export_net.__file__, '--check', net], capture_output=True,
                   text=True)
if p.returncode != 1 or 'refused: checksum' not in p.stdout:
    fail('--check of a corrupted net: %s' % p.stdout)
shutil.rmtree(work)
print('ok')
