#!/usr/bin/python3
"""Trains the strong style's evaluation network on the engine's own games.

The data are the 32-byte records of `zanquira selfplay OUT --format bin`
(the layout is in tools/train_record.h and the README). Each position is
seen from both sides: 768 inputs a view (own or other man x kind x square,
the squares of Black's view mirrored top to bottom), one hidden layer a view
sharing its weights, clipped to [0, 1], the side to move's half first, and
one output: the evaluation in units of NET_SCALE centipawns. The loss is
the squared error of sigmoid(output * NET_SCALE / K) against
(1 - lambda) * sigmoid(score / K) + lambda * result.

    /usr/bin/python3 scripts/train_net.py DATA.bin [DATA2.bin ...] --out DIR

writes DIR/checkpoint.pt after every epoch; run again with --resume to go on
from it. scripts/export_net.py turns a checkpoint into the engine's net.
"""
import argparse
import math
import os
import sys
import time

import numpy as np

RECORD_SIZE = 32
RECORD = np.dtype([('occupied', '<u8'), ('men', 'u1', (16,)), ('flags', 'u1'), ('ep', 'u1'),
                   ('score', '<i2'), ('result', 'i1'), ('fifty', 'u1'), ('ply', '<u2')])
assert RECORD.itemsize == RECORD_SIZE

INPUTS = 768          # a view: 2 colours (own, other) x 6 kinds x 64 squares
PAD = INPUTS          # the index of no feature (a zero row of the embedding)
MAX_MEN = 32
NET_SCALE = 400       # centipawns a unit of the net's output
DEFAULT_K = 400       # the sigmoid's scale in centipawns
DEFAULT_LAMBDA = 0.25  # the weight of the game's result in the target


def read_records(paths):
    """The records of the files, concatenated, as a structured array."""
    parts = []
    for p in paths:
        size = os.path.getsize(p)
        if size % RECORD_SIZE:
            raise ValueError('%s: %d bytes is no whole number of %d-byte records' % (p, size, RECORD_SIZE))
        parts.append(np.fromfile(p, dtype=RECORD))
    return np.concatenate(parts) if len(parts) > 1 else parts[0]


def unpack_men(recs):
    """Every man of the records: (row, square 0..63, colour 0 White 1 Black,
    kind 0..5 pawn..king, its index among its record's men)."""
    n = len(recs)
    occ = np.ascontiguousarray(recs['occupied']).astype('<u8')
    bits = np.unpackbits(occ.view(np.uint8).reshape(n, 8), axis=1, bitorder='little')
    rows, squares = np.nonzero(bits)  # row-major: rising squares in each row
    counts = bits.sum(axis=1, dtype=np.int64)
    if n and counts.max() > MAX_MEN:
        raise ValueError('a record with more than %d men' % MAX_MEN)
    starts = np.cumsum(counts) - counts
    slot = np.arange(len(rows)) - np.repeat(starts, counts)
    men = recs['men']
    nibbles = np.stack([men & 15, men >> 4], axis=2).reshape(n, MAX_MEN)
    codes = nibbles[rows, slot]
    kinds = (codes & 7).astype(np.int64) - 1
    if len(codes) and (kinds.min() < 0 or kinds.max() > 5):
        raise ValueError('a record with a man of no kind')
    return rows, squares.astype(np.int64), (codes >> 3).astype(np.int64), kinds, slot


def features(recs):
    """The active inputs of both views, as two (N, 32) int64 arrays padded
    with PAD: the side to move's view, then the other side's."""
    rows, squares, colours, kinds, slot = unpack_men(recs)
    black_to_move = (recs['flags'] & 1).astype(np.int64)[rows]
    views = []
    for viewer in (black_to_move, 1 - black_to_move):  # 0 White's view, 1 Black's
        other = (colours != viewer).astype(np.int64)
        sq = squares ^ (56 * viewer)
        f = np.full((len(recs), MAX_MEN), PAD, dtype=np.int64)
        f[rows, slot] = other * 384 + kinds * 64 + sq
        views.append(f)
    return views[0], views[1]


def targets(recs, k, lam):
    """(1 - lambda) * sigmoid(score / K) + lambda * result, result 0, 0.5, 1."""
    score = recs['score'].astype(np.float32)
    result = (recs['result'].astype(np.float32) + 1) / 2
    return (1 - lam) / (1 + np.exp(-score / k)) + lam * result


def record_fen(rec):
    """The record's position as FEN (for checks; one record at a time)."""
    board = {}
    occ = int(rec['occupied'])
    n = 0
    for sq in range(64):
        if occ >> sq & 1:
            code = int(rec['men'][n // 2]) >> (n % 2 * 4) & 15
            board[sq] = ' PNBRQK'[code & 7] if code < 8 else ' pnbrqk'[code & 7]
            n += 1
    ranks = []
    for r in range(7, -1, -1):
        text, blanks = '', 0
        for f in range(8):
            if 8 * r + f in board:
                text += (str(blanks) if blanks else '') + board[8 * r + f]
                blanks = 0
            else:
                blanks += 1
        ranks.append(text + (str(blanks) if blanks else ''))
    flags = int(rec['flags'])
    rights = ''.join(c for i, c in enumerate('KQkq') if flags >> (i + 1) & 1) or '-'
    stm = 'b' if flags & 1 else 'w'
    ep = '-'
    if rec['ep']:
        ep = 'abcdefgh'[int(rec['ep']) - 1] + ('3' if stm == 'b' else '6')
    ply = int(rec['ply'])
    return '%s %s %s %s %d %d' % ('/'.join(ranks), stm, rights, ep, int(rec['fifty']), ply // 2 + 1)


def build_model(torch, hidden):
    nn = torch.nn

    class Net(nn.Module):
        def __init__(self):
            super().__init__()
            self.hidden = hidden
            self.ft = nn.EmbeddingBag(INPUTS + 1, hidden, mode='sum', padding_idx=PAD)
            self.ft_bias = nn.Parameter(torch.zeros(hidden))
            self.out = nn.Linear(2 * hidden, 1)
            with torch.no_grad():
                self.ft.weight.uniform_(-0.05, 0.05)
                self.ft.weight[PAD].zero_()
                self.ft_bias.fill_(0.1)
                self.out.weight.uniform_(-0.05, 0.05)
                self.out.bias.zero_()

        def forward(self, stm, nstm):
            a = torch.clamp(self.ft(stm) + self.ft_bias, 0.0, 1.0)
            b = torch.clamp(self.ft(nstm) + self.ft_bias, 0.0, 1.0)
            return self.out(torch.cat([a, b], dim=1)).squeeze(1)

    return Net()


class Progress:
    """A plain-text progress bar on stderr."""

    def __init__(self, label, total):
        self.label, self.total, self.start, self.shown = label, total, time.time(), 0.0
        self.tty = sys.stderr.isatty()

    def update(self, done, loss, force=False):
        now = time.time()
        if not force and now - self.shown < (0.5 if self.tty else 30):
            return
        self.shown = now
        frac = done / self.total if self.total else 1.0
        elapsed = now - self.start
        left = elapsed / frac - elapsed if frac > 0 else 0
        bar = '#' * int(30 * frac) + '.' * (30 - int(30 * frac))
        sys.stderr.write('%s%s [%s] %3.0f%% %d/%d loss %.6f %.0f pos/s %d:%02d left%s' % (
            '\r' if self.tty else '', self.label, bar, 100 * frac, done, self.total, loss,
            done / elapsed if elapsed > 0 else 0, left // 60, left % 60, '' if self.tty and not force else '\n'))
        sys.stderr.flush()

    def end(self, loss):
        self.update(self.total, loss, force=True)
        if self.tty:
            sys.stderr.write('\n')


def batches(torch, recs, order, size, k, lam, device):
    for at in range(0, len(recs) if order is None else len(order), size):
        chunk = recs[np.sort(order[at:at + size])] if order is not None else recs[at:at + size]
        stm, nstm = features(chunk)
        yield (torch.from_numpy(stm).to(device), torch.from_numpy(nstm).to(device),
               torch.from_numpy(targets(chunk, k, lam)).to(device), len(chunk))


def evaluate_loss(torch, model, recs, size, k, lam, device):
    model.eval()
    total, n = 0.0, 0
    with torch.no_grad():
        for stm, nstm, t, m in batches(torch, recs, None, size, k, lam, device):
            p = torch.sigmoid(model(stm, nstm) * (NET_SCALE / k))
            total += float(((p - t) ** 2).sum())
            n += m
    model.train()
    return total / max(n, 1)


def init_weights(torch, path, device):
    """The weights a run starts from: a checkpoint's, or an exported net's
    (the kept net is in the repository; its checkpoint may not be here)."""
    with open(path, 'rb') as f:
        is_net = f.read(4) == b'ZQNN'
    if not is_net:
        ck = torch.load(path, map_location=device)
        return {'model': ck['model'], 'hidden': ck['hidden'], 'from': 'after its epoch %d' % ck['epoch']}
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import export_net
    try:
        net = export_net.read_net(path)
    except export_net.NetFileError as e:
        sys.exit('train_net: %s: refused: %s' % (path, e))
    return {'model': export_net.float_state(torch, net), 'hidden': net['hidden'], 'from': 'its integer weights'}


def main(argv=None):
    ap = argparse.ArgumentParser(description='Train the evaluation network on selfplay records.')
    ap.add_argument('data', nargs='+', help='record files (zanquira selfplay OUT --format bin)')
    ap.add_argument('--out', required=True, help='folder of the checkpoint')
    ap.add_argument('--epochs', type=int, default=20)
    ap.add_argument('--batch', type=int, default=16384)
    ap.add_argument('--lr', type=float, default=1e-3, help='Adam learning rate, cosine down to 1%% of it')
    ap.add_argument('--hidden', type=int, default=256)
    ap.add_argument('--k', type=float, default=DEFAULT_K, help='sigmoid scale in centipawns')
    ap.add_argument('--lam', type=float, default=DEFAULT_LAMBDA, help="weight of the game's result")
    ap.add_argument('--valid', type=float, default=0.02, help='fraction of the records, the last ones, held out')
    ap.add_argument('--seed', type=int, default=1)
    ap.add_argument('--resume', action='store_true', help='go on from OUT/checkpoint.pt')
    ap.add_argument('--init', metavar='CHECKPOINT',
                    help="start from another run's weights (the last net's), with a fresh optimiser and schedule; "
                         "a net file (.zqn) gives its integer weights over their scales")
    ap.add_argument('--threads', type=int, default=0, help='CPU threads for torch (0: its choice)')
    args = ap.parse_args(argv)

    import torch
    if args.threads:
        torch.set_num_threads(args.threads)
    device = torch.device('cuda' if torch.cuda.is_available() else 'cpu')
    recs = read_records(args.data)
    n_valid = max(1, int(len(recs) * args.valid)) if len(recs) > 1 else 0
    train, valid = recs[:len(recs) - n_valid], recs[len(recs) - n_valid:]
    sys.stderr.write('%d records: %d training, %d validation; on %s\n' % (len(recs), len(train), len(valid), device))

    torch.manual_seed(args.seed)
    model = build_model(torch, args.hidden).to(device)
    opt = torch.optim.Adam(model.parameters(), lr=args.lr)
    sched = torch.optim.lr_scheduler.CosineAnnealingLR(opt, T_max=args.epochs, eta_min=args.lr * 0.01)
    os.makedirs(args.out, exist_ok=True)
    path = os.path.join(args.out, 'checkpoint.pt')
    first = 0
    if args.init and not (args.resume and os.path.exists(path)):
        ck = init_weights(torch, args.init, device)
        if ck['hidden'] != args.hidden:
            sys.exit('train_net: %s has %d hidden, not %d' % (args.init, ck['hidden'], args.hidden))
        model.load_state_dict(ck['model'])
        sys.stderr.write('started from %s (%s)\n' % (args.init, ck['from']))
    if args.resume and os.path.exists(path):
        ck = torch.load(path, map_location=device)
        if ck['hidden'] != args.hidden:
            sys.exit('train_net: %s has %d hidden, not %d' % (path, ck['hidden'], args.hidden))
        model.load_state_dict(ck['model'])
        opt.load_state_dict(ck['optimizer'])
        sched.load_state_dict(ck['scheduler'])
        first = ck['epoch']
        sys.stderr.write('resumed after epoch %d (validation loss %.6f)\n' % (first, ck['valid_loss']))
    rng = np.random.default_rng(args.seed + first)
    for epoch in range(first, args.epochs):
        order = rng.permutation(len(train))
        bar = Progress('epoch %d/%d' % (epoch + 1, args.epochs), len(train))
        done, running = 0, 0.0
        for stm, nstm, t, m in batches(torch, train, order, args.batch, args.k, args.lam, device):
            p = torch.sigmoid(model(stm, nstm) * (NET_SCALE / args.k))
            loss = ((p - t) ** 2).mean()
            opt.zero_grad()
            loss.backward()
            opt.step()
            with torch.no_grad():
                model.ft.weight[PAD].zero_()
            done += m
            running = float(loss) if done == m else 0.98 * running + 0.02 * float(loss)
            bar.update(done, running)
        bar.end(running)
        sched.step()
        vloss = evaluate_loss(torch, model, valid, args.batch, args.k, args.lam, device) if len(valid) else float('nan')
        sys.stderr.write('epoch %d: training loss %.6f, validation loss %.6f\n' % (epoch + 1, running, vloss))
        ck = {'model': model.state_dict(), 'optimizer': opt.state_dict(), 'scheduler': sched.state_dict(),
              'epoch': epoch + 1, 'hidden': args.hidden, 'k': args.k, 'lam': args.lam, 'valid_loss': vloss}
        torch.save(ck, path + '.new')
        os.replace(path + '.new', path)
    return 0


if __name__ == '__main__':
    sys.exit(main())
