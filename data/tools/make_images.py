#!/usr/bin/env python3
"""Draws the demo's 16x16 toolbar icons as 24-bit Windows bitmaps.

Each picture is a 16x16 grid of palette letters; '.' is the background, which
is also the bottom-left pixel, the colour the application treats as
transparent. Run from anywhere: the files land in data/images/.
"""
import os
import struct
import sys

MAGENTA = (255, 0, 255)
OLIVE = (128, 128, 0)

PALETTE = {
    'k': (0, 0, 0),
    'w': (255, 255, 255),
    's': (192, 192, 192),
    'g': (128, 128, 128),
    'n': (0, 0, 128),
    'b': (0, 64, 224),
    'r': (208, 0, 0),
    'y': (255, 224, 64),
    'Y': (208, 168, 0),
    'G': (0, 160, 0),
    'd': (0, 96, 0),
    'c': (96, 224, 255),
    'p': (240, 192, 144),
    'L': (216, 168, 96),
    'B': (160, 112, 60),
}

ICONS = {
    'salvar': (MAGENTA, [
        '................',
        '.kkkkkkkkkkkkkk.',
        '.knnwwwwwwwwnnk.',
        '.knnwwwwwwwwnnk.',
        '.knnwggggggwnnk.',
        '.knnwwwwwwwwnnk.',
        '.knnwggggggwnnk.',
        '.knnwwwwwwwwnnk.',
        '.knnnnnnnnnnnnk.',
        '.knnnnnnnnnnnnk.',
        '.knnsssssssnnnk.',
        '.knnsskkssssnnk.',
        '.knnsskkssssnnk.',
        '.knnsskkssssnnk.',
        '.kkkkkkkkkkkkkk.',
        '................',
    ]),
    'imprimir': (MAGENTA, [
        '................',
        '....kkkkkkkk....',
        '....kwwwwwwk....',
        '....kwggggwk....',
        '....kwwwwwwk....',
        '..kkkkkkkkkkkk..',
        '.ksssssssssssGk.',
        '.kssssssssssssk.',
        '.kggggggggggggk.',
        '.kskkkkkkkkkksk.',
        '.kskwwwwwwwwksk.',
        '.kkkwggggggwkkk.',
        '...kwwwwwwwwk...',
        '...kwggggggwk...',
        '...kkkkkkkkkk...',
        '................',
    ]),
    'abrir': (MAGENTA, [
        '................',
        '................',
        '.kkkk...........',
        'kyyyyk..........',
        'kyyyykkkkkkk....',
        'kyyyyyyyyyyyk...',
        'kyyyyyyyyyyyk...',
        'kyykkkkkkkkkkkkk',
        'kyykYYYYYYYYYYk.',
        'kykYYYYYYYYYYk..',
        'kykYYYYYYYYYYk..',
        'kkYYYYYYYYYYk...',
        'kkYYYYYYYYYYk...',
        'kkkkkkkkkkkk....',
        '................',
        '................',
    ]),
    'calculadora': (MAGENTA, [
        '..kkkkkkkkkkkk..',
        '..kssssssssssk..',
        '..kskkkkkkkksk..',
        '..kskGGGGGGksk..',
        '..kskkkkkkkksk..',
        '..kssssssssssk..',
        '..kswwswwsrrsk..',
        '..kswwswwsrrsk..',
        '..kssssssssssk..',
        '..kswwswwsrrsk..',
        '..kswwswwsrrsk..',
        '..kssssssssssk..',
        '..kswwswwsrrsk..',
        '..kswwswwsrrsk..',
        '..kssssssssssk..',
        '..kkkkkkkkkkkk..',
    ]),
    'operadores': (MAGENTA, [
        '................',
        '.........kkk....',
        '........kpppk...',
        '...kkk..kpppk...',
        '..kpppk.kpppk...',
        '..kpppk..kkk....',
        '..kpppk.kbbbk...',
        '...kkk.kbbbbbk..',
        '..kGGGkbbbbbbbk.',
        '.kGGGGGkbbbbbbk.',
        '.kGGGGGGkbbbbbk.',
        '.kGGGGGGGkbbbbk.',
        '.kGGGGGGGkbbbbk.',
        '.kGGGGGGGkkkkkk.',
        '.kkkkkkkkk......',
        '................',
    ]),
    'relatorio': (MAGENTA, [
        '..kkkkkkkkk.....',
        '..kwwwwwwwkk....',
        '..kwwwwwwwkwk...',
        '..kwbbbbwwkkkk..',
        '..kwwwwwwwwwwk..',
        '..kwggggggggwk..',
        '..kwwwwwwwwwwk..',
        '..kwggggggggwk..',
        '..kwwwwwwwwwwk..',
        '..kwggggggwwwk..',
        '..kwwwwwwwwwwk..',
        '..kwggggggggwk..',
        '..kwwwwwwwwwwk..',
        '..kwggggwwwwwk..',
        '..kwwwwwwwwwwk..',
        '..kkkkkkkkkkkk..',
    ]),
    'dinheiro': (MAGENTA, [
        '................',
        '................',
        '.kkkkkkkkkkkkkk.',
        '.kGGGGGGGGGGGGk.',
        '.kGddGGGGGGddGk.',
        '.kGdGGGwwGGGdGk.',
        '.kGGGGwddwGGGGk.',
        '.kGGGGwddwGGGGk.',
        '.kGdGGGwwGGGdGk.',
        '.kGddGGGGGGddGk.',
        '.kGGGGGGGGGkkkk.',
        '.kkkkkkkkkkyyyyk',
        '..........kyYYyk',
        '..........kyYYyk',
        '..........kyyyyk',
        '...........kkkk.',
    ]),
    'caixa': (MAGENTA, [
        '................',
        '................',
        '.kkkkkkkkkkkkkk.',
        '.kLLLLLyyLLLLLk.',
        '.kLLLLLyyLLLLLk.',
        '.kkkkkkkkkkkkkk.',
        '..kBBBByyBBBBk..',
        '..kBBBByyBBBBk..',
        '..kBBBBBBBBBBk..',
        '..kBwwwwwBBBBk..',
        '..kBwkkkwBBBBk..',
        '..kBwwwwwBBBBk..',
        '..kBBBBBBBBBBk..',
        '..kBBBBBBBBBBk..',
        '..kkkkkkkkkkkk..',
        '................',
    ]),
    'caminhao': (OLIVE, [
        '................',
        '................',
        '................',
        'kkkkkkkkkk......',
        'kssssssssk......',
        'kssssssssskkkk..',
        'kssssssssskcck..',
        'kssssssssskccrk.',
        'ksssssssssrrrrk.',
        'ksssssssssrrrrrk',
        'kkkkkkkkkkkkkkkk',
        '..kkk.....kkk...',
        '.kgggk...kgggk..',
        '..kkk.....kkk...',
        '................',
        '................',
    ]),
    'ajuda': (MAGENTA, [
        '................',
        '.....bbbbbb.....',
        '...bbbbbbbbbb...',
        '..bbbbwwwwbbbb..',
        '.bbbbwwbbwwbbbb.',
        '.bbbbbbbbwwbbbb.',
        'bbbbbbbbwwbbbbbb',
        'bbbbbbbwwbbbbbbb',
        'bbbbbbwwbbbbbbbb',
        'bbbbbbwwbbbbbbbb',
        '.bbbbbbbbbbbbbb.',
        '.bbbbbbwwbbbbbb.',
        '..bbbbbwwbbbbb..',
        '...bbbbbbbbbb...',
        '.....bbbbbb.....',
        '................',
    ]),
    'chave': (OLIVE, [
        '................',
        '................',
        '................',
        '..kkkk..........',
        '.kyyyyk.........',
        'kyykkyyk........',
        'kyk..kykkkkkkkkk',
        'kyk..kyyyyyyyyyk',
        'kyykkyykkkkykykk',
        '.kyyyyk....k.k..',
        '..kkkk..........',
        '................',
        '................',
        '................',
        '................',
        '................',
    ]),
    'grafico': (OLIVE, [
        '................',
        'k...............',
        'k.........rr....',
        'k.........rr....',
        'k.........rr....',
        'k......bb.rr....',
        'k......bb.rr....',
        'k......bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'k...yy.bb.rr.GG.',
        'kkkkkkkkkkkkkkkk',
        '................',
    ]),
}


def bitmap(background, rows):
    if len(rows) != 16 or any(len(r) != 16 for r in rows):
        raise ValueError('a picture must be 16 rows of 16 letters')
    if rows[15][0] != '.':
        raise ValueError('the bottom-left pixel must be the background')
    pixels = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom-up
        for ch in row:
            r, g, b = background if ch == '.' else PALETTE[ch]
            pixels += bytes((b, g, r))
    # 16 pixels * 3 bytes = 48 bytes a row: already a multiple of 4, no padding.
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, '..', 'images')
    os.makedirs(out, exist_ok=True)
    for name, (background, rows) in sorted(ICONS.items()):
        with open(os.path.join(out, name + '.bmp'), 'wb') as f:
            f.write(bitmap(background, rows))
    print('%d images written to %s' % (len(ICONS), os.path.normpath(out)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
