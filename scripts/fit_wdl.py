#!/usr/bin/python3
"""Fits the engine's win/draw/loss model on its own self-play records.

    scripts/fit_wdl.py FILE.bin [FILE.bin ...] [--degree 3]

FILE.bin are the 32-byte records of `zanquira selfplay --format bin` (the
layout is in tools/train_record.h), each file one process's games in order.
For the side to move, with s its score in centipawns and m the material on
the board (pawn 1, knight and bishop 3, rook 5, queen 9, both sides, clamped
to MATERIAL_MIN..MATERIAL_MAX) and x = m / 58:

    P(win)  = 1 / (1 + exp(-(s - a(x)) / b(x)))
    P(loss) = 1 / (1 + exp( (s + a(x)) / b(x)))
    P(draw) = 1 - P(win) - P(loss)

with a and b polynomials in x, fitted by maximum likelihood (Newton's
method with a line search). Every tenth game is held out: the log-loss is
given on the games fitted and on those held out, beside that of a constant
model (the fitted games' own win, draw and loss rates). The coefficients are
printed as eval/win_chances.cpp holds them.
"""

import argparse
import sys

import numpy as np

RECORD = 32
MATERIAL_MIN = 17  # below this (a rook and pawns a side) the curve stays as at 17
MATERIAL_MAX = 78  # the full set: 2 * (8 + 4 * 3 + 2 * 5 + 9)
MATERIAL_SCALE = 58.0
SCORE_CLIP = 2000  # scores beyond, won or lost whatever the material, count as this
VALUE = np.array([0, 1, 3, 3, 5, 9, 0, 0], dtype=np.int32)  # by kind 0..7 (1 pawn .. 6 king)
SCORE_EDGES = [-100000, -600, -400, -300, -200, -150, -100, -50, -20, 20, 50, 100, 150, 200, 300, 400, 600, 100000]


def read_records(names):
    """Score, material, result (1 won, 0 drawn, -1 lost) and game number of
    every record, the side to move's view."""
    scores, material, results, games = [], [], [], []
    first_game = 0
    for name in names:
        raw = np.fromfile(name, dtype=np.uint8)
        raw = raw[: len(raw) // RECORD * RECORD].reshape(-1, RECORD)
        if len(raw) == 0:
            continue
        s = raw[:, 26:28].copy().view('<i2').ravel().astype(np.float64)
        s = np.clip(s, -SCORE_CLIP, SCORE_CLIP)
        r = raw[:, 28].astype(np.int8).astype(np.int32)
        ply = raw[:, 30:32].copy().view('<u2').ravel().astype(np.int32)
        black = (raw[:, 24] & 1).astype(np.int32)
        white_result = np.where(black == 1, -r, r)
        # A game's records run at rising plies with one result for White: a
        # ply that does not rise, or another result, starts the next game.
        new = np.ones(len(raw), dtype=bool)
        new[1:] = (ply[1:] <= ply[:-1]) | (white_result[1:] != white_result[:-1])
        game = np.cumsum(new) - 1 + first_game
        first_game = game[-1] + 1
        nibbles = np.stack([raw[:, 8:24] & 15, raw[:, 8:24] >> 4], axis=2).reshape(len(raw), 32)
        m = VALUE[nibbles & 7].sum(axis=1)
        scores.append(s)
        material.append(m)
        results.append(r)
        games.append(game)
    return (np.concatenate(scores), np.concatenate(material), np.concatenate(results), np.concatenate(games))


def powers(m, degree):
    x = np.clip(m, MATERIAL_MIN, MATERIAL_MAX) / MATERIAL_SCALE
    return np.stack([x ** k for k in range(degree + 1)], axis=1)


def sigmoid(z):
    with np.errstate(over='ignore'):
        return 1.0 / (1.0 + np.exp(-z))


def probabilities(theta, s, X):
    n = X.shape[1]
    a, b = X @ theta[:n], X @ theta[n:]
    u, v = (s - a) / b, (-s - a) / b
    pw, pl = sigmoid(u), sigmoid(v)
    # 1 - P(win) - P(loss) without the cancellation far from 0.
    return a, b, u, v, pw, pl, sigmoid(-u) - pl


def loss_and_gradients(theta, s, X, y):
    """Mean negative log-likelihood and each position's gradient of its own
    negative log-likelihood (one row a position); y is 1, 0 or -1."""
    a, b, u, v, pw, pl, pd = probabilities(theta, s, X)
    if np.any(b <= 0) or np.any(a <= 0):
        return np.inf, None
    p = np.maximum(np.where(y == 1, pw, np.where(y == -1, pl, pd)), 1e-300)
    dw, dl = pw * (1 - pw), pl * (1 - pl)
    # d P / d a and d P / d b of the result that happened.
    dwa, dwb = -dw / b, -dw * u / b
    dla, dlb = -dl / b, -dl * v / b
    da = np.where(y == 1, dwa, np.where(y == -1, dla, -dwa - dla))
    db = np.where(y == 1, dwb, np.where(y == -1, dlb, -dwb - dlb))
    return -np.log(p).mean(), np.hstack([-X * (da / p)[:, None], -X * (db / p)[:, None]])


def fit(s, X, y):
    """Newton's method with the Hessian taken as the mean outer product of
    the positions' gradients (always positive definite), damped as
    Levenberg and Marquardt do."""
    n = X.shape[1]
    theta = np.zeros(2 * n)
    theta[0], theta[n] = 150.0, 100.0
    loss, G = loss_and_gradients(theta, s, X, y)
    damping = 1e-3
    for step in range(200):
        grad = G.mean(axis=0)
        h = G.T @ G / len(G)
        scale = np.sqrt(np.diag(h))
        while True:
            direction = -np.linalg.solve(h + damping * np.diag(np.diag(h)), grad)
            new_loss, new_G = loss_and_gradients(theta + direction, s, X, y)
            if new_loss < loss or damping > 1e12:
                break
            damping *= 10
        if not new_loss < loss:
            break
        theta = theta + direction
        gain = loss - new_loss
        loss, G = new_loss, new_G
        damping = max(damping / 10, 1e-9)
        if gain < 1e-10 and np.max(np.abs(direction * scale)) < 1e-6:
            break
    return theta, loss


def log_loss(theta, s, X, y):
    _, _, _, _, pw, pl, pd = probabilities(theta, s, X)
    p = np.where(y == 1, pw, np.where(y == -1, pl, pd))
    return -np.log(np.maximum(p, 1e-15)).mean()


def constant_log_loss(y_fit, y):
    rates = {k: np.mean(y_fit == k) for k in (1, 0, -1)}
    p = np.where(y == 1, rates[1], np.where(y == -1, rates[-1], rates[0]))
    return -np.log(p).mean()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('files', nargs='+')
    parser.add_argument('--degree', type=int, default=3)
    args = parser.parse_args()
    s, m, y, game = read_records(args.files)
    games = int(game.max()) + 1 if len(game) else 0
    held = game % 10 == 9
    print(f'records {len(s)} games {games} (held out: {int(held.sum())} records of every tenth game)')
    X = powers(m, args.degree)
    theta, _ = fit(s[~held], X[~held], y[~held])
    n = args.degree + 1
    print('a(x) = ' + ' + '.join(f'{c:.4f} x^{k}' for k, c in enumerate(theta[:n])))
    print('b(x) = ' + ' + '.join(f'{c:.4f} x^{k}' for k, c in enumerate(theta[n:])))
    print('C++ (rising powers): A[] = {' + ', '.join(f'{c:.4f}' for c in theta[:n]) + '}; B[] = {' +
          ', '.join(f'{c:.4f}' for c in theta[n:]) + '};')
    for name, mask in (('fitted', ~held), ('held out', held)):
        print(f'log-loss {name}: model {log_loss(theta, s[mask], X[mask], y[mask]):.4f}, '
              f'constant {constant_log_loss(y[~held], y[mask]):.4f}')
    print('overall W/D/L: ' + ' '.join(f'{np.mean(y == k):.3f}' for k in (1, 0, -1)))
    grid = powers(np.arange(MATERIAL_MIN, MATERIAL_MAX + 1), args.degree)
    low_a, low_b = (grid @ theta[:n]).min(), (grid @ theta[n:]).min()
    print(f'smallest over the material range: a {low_a:.1f} b {low_b:.1f}' +
          ('' if low_a > 0 and low_b > 0 else ' (not positive: the curve is unusable there)'))
    for mat in (78, 58, 40, 25, 17):
        xm = powers(np.array([mat]), args.degree)
        print(f'material {mat}: a {float(xm @ theta[:n]):.1f} b {float(xm @ theta[n:]):.1f}')
    # Predicted against observed, per score bucket, on the held-out games.
    _, _, _, _, pw, pl, _ = probabilities(theta, s, X)
    print('held-out games, by score (cp, side to move):')
    print(f'{"score":>13} {"positions":>9} {"win obs":>7} {"win fit":>7} {"loss obs":>8} {"loss fit":>8}')
    for lo, hi in zip(SCORE_EDGES[:-1], SCORE_EDGES[1:]):
        sel = held & (s >= lo) & (s < hi)
        if not sel.any():
            continue
        label = (f'< {hi}' if lo == SCORE_EDGES[0] else f'>= {lo}' if hi == SCORE_EDGES[-1] else f'{lo}..{hi - 1}')
        print(f'{label:>13} {int(sel.sum()):>9} {np.mean(y[sel] == 1):>7.3f} {pw[sel].mean():>7.3f} '
              f'{np.mean(y[sel] == -1):>8.3f} {pl[sel].mean():>8.3f}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
