#!/usr/bin/python3
"""Writes the integer net the engine reads from a trainer's checkpoint, and
reads one back.

    /usr/bin/python3 scripts/export_net.py DIR/checkpoint.pt NET.zqn [--records DATA.bin] [--out-scale S]
    /usr/bin/python3 scripts/export_net.py --check NET.zqn

The file, all little-endian: a 40-byte header of ten uint32 words
    magic "ZQNN", version 1, inputs 768, hidden H, outputs 1,
    FT_SCALE 255, OUT_SCALE (a power of two from 64 to 8192; 1024 unless
    told), NET_SCALE 400 (centipawns a unit),
    payload bytes, CRC-32 of the payload (zlib's, as in gzip and PNG)
then the payload:
    int16 feature weights [768][H] (an input's H weights side by side),
    int16 feature biases [H],
    int16 output weights [2H] (the side to move's half first),
    int32 output bias.
The float weights are scaled by FT_SCALE (first layer), OUT_SCALE (output
weights) and FT_SCALE * OUT_SCALE (output bias) and rounded. The engine's
value: acc = bias + the rows of the active inputs (int16), a = clamp(acc,
0, FT_SCALE), out = bias + sum a * w (int32), centipawns = out * NET_SCALE
/ (FT_SCALE * OUT_SCALE).
"""
import argparse
import os
import struct
import sys
import zlib

import numpy as np

MAGIC = b'ZQNN'
VERSION = 1
INPUTS = 768
FT_SCALE = 255
OUT_SCALE = 1024  # an output weight's unit in the nets this writes
OUT_SCALES = [2 ** k for k in range(6, 14)]  # the units a net may give
NET_SCALE = 400
HEADER = struct.Struct('<4s9I')
assert HEADER.size == 40


class NetFileError(ValueError):
    """A file that is no net of this engine; the message says why."""


def payload_bytes(hidden):
    return 2 * INPUTS * hidden + 2 * hidden + 2 * 2 * hidden + 4


def quantise(state, out_scale=OUT_SCALE):
    """The integer arrays of a checkpoint's model state, output weights in
    units of 1 / out_scale."""
    ft_w = state['ft.weight'].detach().cpu().numpy()[:INPUTS]
    ft_b = state['ft_bias'].detach().cpu().numpy()
    out_w = state['out.weight'].detach().cpu().numpy().reshape(-1)
    out_b = state['out.bias'].detach().cpu().numpy().reshape(-1)[0]

    def to_int(a, scale, lo, hi):
        q = np.rint(a * scale)
        clipped = int(((q < lo) | (q > hi)).sum())
        return np.clip(q, lo, hi), clipped

    w, c1 = to_int(ft_w, FT_SCALE, -32767, 32767)
    b, c2 = to_int(ft_b, FT_SCALE, -32767, 32767)
    o, c3 = to_int(out_w, out_scale, -32767, 32767)
    ob, c4 = to_int(np.array([out_b]), FT_SCALE * out_scale, -2**31, 2**31 - 1)
    if c1 + c2 + c3 + c4:
        sys.stderr.write('export_net: %d weights clipped to the integer range\n' % (c1 + c2 + c3 + c4))
    return {'hidden': ft_w.shape[1], 'out_scale': out_scale, 'ft_weight': w.astype('<i2'), 'ft_bias': b.astype('<i2'),
            'out_weight': o.astype('<i2'), 'out_bias': ob.astype('<i4')}


def net_bytes(net):
    payload = b''.join(net[k].tobytes() for k in ('ft_weight', 'ft_bias', 'out_weight', 'out_bias'))
    header = HEADER.pack(MAGIC, VERSION, INPUTS, net['hidden'], 1, FT_SCALE, net['out_scale'], NET_SCALE, len(payload),
                         zlib.crc32(payload) & 0xFFFFFFFF)
    return header + payload


def parse_net(data):
    """The net of a file's bytes; NetFileError naming why it is none."""
    if len(data) < HEADER.size:
        raise NetFileError('%d bytes, shorter than the %d-byte header' % (len(data), HEADER.size))
    magic, version, inputs, hidden, outputs, ft_scale, out_scale, net_scale, size, crc = HEADER.unpack_from(data)
    if magic != MAGIC:
        raise NetFileError('no Zanquira net (magic %r)' % magic)
    if version != VERSION:
        raise NetFileError('version %d, this reader knows %d' % (version, VERSION))
    if inputs != INPUTS or outputs != 1 or not 1 <= hidden <= 4096:
        raise NetFileError('layer sizes %d x %d x %d, not 768 x H x 1' % (inputs, hidden, outputs))
    if ft_scale != FT_SCALE or out_scale not in OUT_SCALES or net_scale != NET_SCALE:
        raise NetFileError('scales %d, %d, %d, not %d, a power of two from 64 to 8192, %d' % (
            ft_scale, out_scale, net_scale, FT_SCALE, NET_SCALE))
    if size != payload_bytes(hidden) or len(data) != HEADER.size + size:
        raise NetFileError('%d bytes of weights, %d expected' % (len(data) - HEADER.size, payload_bytes(hidden)))
    payload = data[HEADER.size:]
    if zlib.crc32(payload) & 0xFFFFFFFF != crc:
        raise NetFileError('checksum %08x, the header says %08x' % (zlib.crc32(payload) & 0xFFFFFFFF, crc))
    at = 0

    def take(dtype, count):
        nonlocal at
        a = np.frombuffer(payload, dtype=dtype, count=count, offset=at)
        at += a.nbytes
        return a

    return {'hidden': hidden, 'out_scale': out_scale, 'ft_weight': take('<i2', INPUTS * hidden).reshape(INPUTS, hidden),
            'ft_bias': take('<i2', hidden), 'out_weight': take('<i2', 2 * hidden), 'out_bias': take('<i4', 1)}


def read_net(path):
    with open(path, 'rb') as f:
        return parse_net(f.read())


def float_state(torch, net):
    """A model state for the trainer from an integer net: each weight its
    integer over its scale, so that a run can start from a kept net where
    its checkpoint is not at hand."""
    hidden, out_scale = net['hidden'], net['out_scale']
    ft = np.zeros((INPUTS + 1, hidden), np.float32)  # the last row: the trainer's padding input
    ft[:INPUTS] = net['ft_weight'] / FT_SCALE
    return {'ft.weight': torch.from_numpy(ft),
            'ft_bias': torch.from_numpy((net['ft_bias'] / FT_SCALE).astype(np.float32)),
            'out.weight': torch.from_numpy((net['out_weight'] / out_scale).astype(np.float32).reshape(1, -1)),
            'out.bias': torch.tensor([float(net['out_bias'][0]) / (FT_SCALE * out_scale)], dtype=torch.float32)}


def integer_eval(net, stm, nstm):
    """The engine's value in centipawns (floats of exact integers divided
    out) for (N, 32) feature arrays padded with 768, as the trainer makes."""
    w = np.vstack([net['ft_weight'].astype(np.int64), np.zeros((1, net['hidden']), np.int64)])
    halves = []
    for view in (stm, nstm):
        acc = w[view].sum(axis=1) + net['ft_bias'].astype(np.int64)
        halves.append(np.clip(acc, 0, FT_SCALE))
    a = np.concatenate(halves, axis=1)
    out = a @ net['out_weight'].astype(np.int64) + int(net['out_bias'][0])
    return out * NET_SCALE / (FT_SCALE * net['out_scale'])


def main(argv=None):
    ap = argparse.ArgumentParser(description="Export a checkpoint as the engine's integer net, or check a net.")
    ap.add_argument('checkpoint', nargs='?')
    ap.add_argument('net', nargs='?')
    ap.add_argument('--check', metavar='NET', help='read NET and say whether it is a good net')
    ap.add_argument('--records', help='compare the float model and the integer net on these records')
    ap.add_argument('--out-scale', type=int, default=OUT_SCALE, choices=OUT_SCALES,
                    help="an output weight's unit is 1 / OUT_SCALE (default %(default)s)")
    args = ap.parse_args(argv)
    if args.check:
        try:
            net = read_net(args.check)
        except (NetFileError, OSError) as e:
            print('%s: refused: %s' % (args.check, e))
            return 1
        print('%s: net 768 x %d x 1, version %d' % (args.check, net['hidden'], VERSION))
        return 0
    if not args.checkpoint or not args.net:
        ap.error('give CHECKPOINT and NET, or --check NET')
    import torch
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import train_net
    ck = torch.load(args.checkpoint, map_location='cpu')
    net = quantise(ck['model'], args.out_scale)
    data = net_bytes(net)
    with open(args.net + '.new', 'wb') as f:
        f.write(data)
    os.replace(args.net + '.new', args.net)
    print('%s: %d bytes, net 768 x %d x 1 after epoch %d' % (args.net, len(data), net['hidden'], ck['epoch']))
    if args.records:
        recs = train_net.read_records([args.records])[:10000]
        stm, nstm = train_net.features(recs)
        model = train_net.build_model(torch, ck['hidden'])
        model.load_state_dict(ck['model'])
        with torch.no_grad():
            fl = model(torch.from_numpy(stm), torch.from_numpy(nstm)).numpy() * NET_SCALE
        diff = np.abs(integer_eval(parse_net(data), stm, nstm) - fl)
        print('float and integer nets on %d records: mean %.2f cp, max %.2f cp apart' % (len(recs), diff.mean(),
                                                                                        diff.max()))
    return 0


if __name__ == '__main__':
    sys.exit(main())
