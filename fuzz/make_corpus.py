#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/.

Standard library only. The pictures are made here byte by byte, valid and
broken, in every format and bit depth the Qt readers take; the markup seeds
are the samples, every tag, and broken fragments. Run it again after a change;
it rewrites the generated files and leaves the others alone.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, '..', 'samples')
CORPUS = os.path.join(HERE, 'corpus')


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('latin-1'))


# ---------------------------------------------------------------- pictures

def pixel(x, y):
    return ((x * 40) & 255, (y * 60) & 255, ((x + y) * 25) & 255, 255 if (x + y) % 3 else 128)


def bmp(width, height, bits, top_down=False, rle=False, palette_size=None):
    """A BITMAPINFOHEADER file; 1, 4 and 8 bits index a grey palette, 16 is 5-5-5."""
    colours = 1 << bits if bits <= 8 else 0
    if palette_size is not None:
        colours = palette_size
    palette = b''.join(struct.pack('<BBBB', i * 255 // max(1, colours - 1), i * 7 & 255, 0, 0) for i in range(colours))
    rows = []
    for y in range(height):
        if bits <= 8:
            values = [(x + y) % (1 << bits) for x in range(width)]
            bitsrow = ''.join(format(v, '0%db' % bits) for v in values)
            bitsrow += '0' * (-len(bitsrow) % 8)
            row = int(bitsrow, 2).to_bytes(len(bitsrow) // 8, 'big') if bitsrow else b''
        elif bits == 16:
            row = b''.join(struct.pack('<H', (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                           for r, g, b, _ in (pixel(x, y) for x in range(width)))
        elif bits == 24:
            row = b''.join(bytes((b, g, r)) for r, g, b, _ in (pixel(x, y) for x in range(width)))
        else:
            row = b''.join(bytes((b, g, r, a)) for r, g, b, a in (pixel(x, y) for x in range(width)))
        rows.append(row + b'\0' * (-len(row) % 4))
    compression = 0
    if rle:
        compression = 1 if bits == 8 else 2
        data = b''
        for y in range(height):
            data += bytes((width, 1 if bits == 8 else 0x12)) + b'\0\0'  # a run, then end of line
        data += b'\0\1'
    else:
        data = b''.join(rows if top_down else reversed(rows))
    info = struct.pack('<IiiHHIIiiII', 40, width, -height if top_down else height, 1, bits, compression,
                       len(data), 2835, 2835, colours, 0)
    offset = 14 + len(info) + len(palette)
    return b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + palette + data


def bmp_bitfields(width, height, bits, masks, header=40):
    """Bit-field compression: each channel where its mask puts it. After a 40-byte header the red, green and
    blue masks follow it; a 108 or 124-byte header holds all four, alpha included."""
    rows = []
    for y in range(height):
        row = b''
        for x in range(width):
            value = 0
            for channel, mask in zip(pixel(x, y), masks):
                if mask:
                    shift = (mask & -mask).bit_length() - 1
                    value |= (channel * (mask >> shift) // 255) << shift
            row += value.to_bytes(bits // 8, 'little')
        rows.append(row + b'\0' * (-len(row) % 4))
    data = b''.join(reversed(rows))
    info = struct.pack('<IiiHHIIiiII', header, width, height, 1, bits, 3, len(data), 2835, 2835, 0, 0)
    if header == 40:
        info += struct.pack('<III', *masks[:3])
    else:
        info += struct.pack('<IIIII', *masks, 0x73524742)  # the colour space: sRGB
        info += b'\0' * (header - len(info))
    offset = 14 + len(info)
    return b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + data


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def png(width, height, colour_type, depth, interlace=0, extra=b''):
    """Rows written as if not interlaced: an interlaced one reads its data short."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    raw = b''
    for y in range(height):
        bitsrow = ''
        for x in range(width):
            for c in range(channels):
                v = (x * 37 + y * 11 + c * 50) % (1 << depth)
                bitsrow += format(v, '0%db' % depth)
        bitsrow += '0' * (-len(bitsrow) % 8)
        raw += b'\0' + int(bitsrow, 2).to_bytes(len(bitsrow) // 8, 'big')
    header = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, interlace)
    chunks = png_chunk(b'IHDR', header)
    if colour_type == 3:
        chunks += png_chunk(b'PLTE', bytes(i * 7 & 255 for i in range(3 * (1 << depth))))
        chunks += png_chunk(b'tRNS', b'\x00\x80')
    chunks += extra
    chunks += png_chunk(b'IDAT', zlib.compress(raw))
    return b'\x89PNG\r\n\x1a\n' + chunks + png_chunk(b'IEND', b'')


def lzw_gif_data(indices, min_code):
    """Codes of min_code + 1 bits, a clear code before each so the width never grows."""
    clear = 1 << min_code
    width = min_code + 1
    bits = ''
    for i, v in enumerate(indices):
        if i % ((1 << width) - clear - 2) == 0:
            bits += format(clear, '0%db' % width)[::-1]
        bits += format(v, '0%db' % width)[::-1]
    bits += format(clear + 1, '0%db' % width)[::-1]
    bits += '0' * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8][::-1], 2) for i in range(0, len(bits), 8))
    blocks = b''.join(bytes((len(data[i:i + 255]),)) + data[i:i + 255] for i in range(0, len(data), 255))
    return bytes((min_code,)) + blocks + b'\0'


def gif(width, height, depth, frames=1, transparent=False, declared=None):
    colours = 1 << depth
    table = bytes(c for i in range(colours) for c in (i * 255 // (colours - 1), i * 30 & 255, 255 - i * 255 // (colours - 1)))
    sw, sh = declared or (width, height)
    out = b'GIF89a' + struct.pack('<HHBBB', sw, sh, 0x80 | 0x70 | (depth - 1), 0, 0) + table
    for f in range(frames):
        if transparent or frames > 1:
            out += b'\x21\xf9\x04' + bytes((0x01 if transparent else 0, 10, 0, 0, 0))
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0)
        out += lzw_gif_data([(x + y + f) % colours for y in range(height) for x in range(width)], max(2, depth))
    return out + b'\x3b'


def ico(images):
    """An icon of BMP (header without file header, double height) or PNG entries."""
    entries, datas = b'', b''
    offset = 6 + 16 * len(images)
    for width, height, data in images:
        entries += struct.pack('<BBBBHHII', width & 255, height & 255, 0, 0, 1, 32, len(data), offset + len(datas))
        datas += data
    return struct.pack('<HHH', 0, 1, len(images)) + entries + datas


def ico_bmp(width, height):
    info = bmp(width, height, 32)[14:]
    mask = b'\0' * (((width + 31) // 32) * 4 * height)
    header = struct.pack('<IiiHH', 40, width, height * 2, 1, 32) + info[16:40]
    return header + info[40:] + mask


def pnm(kind, width, height, maxval=255):
    if kind in (1, 4):
        header = b'P%d\n# fuzz\n%d %d\n' % (kind, width, height)
    else:
        header = b'P%d\n%d %d\n%d\n' % (kind, width, height, maxval)
    values = [(x * 31 + y * 17) % (maxval + 1) for y in range(height) for x in range(width)]
    if kind == 1:
        return header + ' '.join(str(v & 1) for v in values).encode() + b'\n'
    if kind == 2:
        return header + ' '.join(str(v) for v in values).encode() + b'\n'
    if kind == 3:
        return header + ' '.join('%d %d %d' % (v, maxval - v, v // 2) for v in values).encode() + b'\n'
    if kind == 4:
        rows = b''
        for y in range(height):
            bitsrow = ''.join(str(values[y * width + x] & 1) for x in range(width))
            bitsrow += '0' * (-len(bitsrow) % 8)
            rows += int(bitsrow, 2).to_bytes(len(bitsrow) // 8, 'big')
        return header + rows
    size = 2 if maxval > 255 else 1
    pack = lambda v: v.to_bytes(size, 'big')
    if kind == 5:
        return header + b''.join(pack(v) for v in values)
    return header + b''.join(pack(v) + pack(maxval - v) + pack(v // 2) for v in values)


def xpm(width, height, chars_per_pixel=1):
    symbols = ['.', '#', 'o', ' '] if chars_per_pixel == 1 else ['..', '.#', '#.', '##']
    colours = ['#FF0000', '#00FF00', 'None', 'blue']
    lines = ['/* XPM */', 'static const char *fuzz[] = {', '"%d %d 4 %d",' % (width, height, chars_per_pixel)]
    lines += ['"%s c %s",' % (s, c) for s, c in zip(symbols, colours)]
    for y in range(height):
        lines.append('"%s",' % ''.join(symbols[(x + y) % 4] for x in range(width)))
    lines.append('};')
    return '\n'.join(lines).encode() + b'\n'


def jpeg(width, height, components):
    """A baseline JPEG whose every block is flat: one-code Huffman tables, so
    each block is the DC category 0 and the end-of-block code."""
    def segment(marker, data):
        return bytes((0xFF, marker)) + struct.pack('>H', len(data) + 2) + data
    out = b'\xff\xd8'
    out += segment(0xE0, b'JFIF\0\x01\x01\0\0\x01\0\x01\0\0')
    out += segment(0xDB, b'\0' + bytes(range(1, 65)))
    sof = struct.pack('>BHHB', 8, height, width, components)
    for c in range(components):
        sof += bytes((c + 1, 0x11, 0))
    out += segment(0xC0, sof)
    one_code = bytes((1,) + (0,) * 15)
    out += segment(0xC4, b'\x00' + one_code + b'\x00')  # DC: category 0
    out += segment(0xC4, b'\x10' + one_code + b'\x00')  # AC: end of block
    sos = bytes((components,)) + b''.join(bytes((c + 1, 0x00)) for c in range(components)) + b'\x00\x3f\x00'
    out += segment(0xDA, sos)
    blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = '00' * blocks
    bits += '1' * (-len(bits) % 8)
    out += bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return out + b'\xff\xd9'


def pictures():
    p = {}
    for bits in (1, 4, 8, 16, 24, 32):
        p['bmp_%d.bmp' % bits] = bmp(5, 3, bits)
    p['bmp_24_topdown.bmp'] = bmp(4, 4, 24, top_down=True)
    p['bmp_rle8.bmp'] = bmp(6, 2, 8, rle=True)
    p['bmp_rle4.bmp'] = bmp(6, 2, 4, rle=True)
    p['bmp_8_short_palette.bmp'] = bmp(3, 3, 8, palette_size=2)
    p['bmp_16_565_bitfields.bmp'] = bmp_bitfields(5, 3, 16, (0xF800, 0x07E0, 0x001F, 0))
    p['bmp_32_bitfields.bmp'] = bmp_bitfields(5, 3, 32, (0xFF0000, 0xFF00, 0xFF, 0))
    p['bmp_16_4444_v4.bmp'] = bmp_bitfields(4, 4, 16, (0x0F00, 0x00F0, 0x000F, 0xF000), header=108)
    p['bmp_32_alpha_v5.bmp'] = bmp_bitfields(4, 3, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), header=124)
    with open(os.path.join(SAMPLES, 'picture.bmp'), 'rb') as f:
        p['sample.bmp'] = f.read()
    for colour_type, depths in ((0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))):
        for depth in depths:
            p['png_%d_%d.png' % (colour_type, depth)] = png(4, 3, colour_type, depth)
    p['png_interlaced.png'] = png(5, 5, 6, 8, interlace=1)
    p['png_gamma.png'] = png(3, 3, 2, 8, extra=png_chunk(b'gAMA', struct.pack('>I', 45455)))
    for depth in (1, 2, 4, 8):
        p['gif_%d.gif' % depth] = gif(5, 4, depth)
    p['gif_animated.gif'] = gif(3, 3, 2, frames=3)
    p['gif_transparent.gif'] = gif(4, 4, 2, transparent=True)
    p['gif_frame_outside.gif'] = gif(6, 6, 2, declared=(3, 3))
    p['ico_bmp.ico'] = ico([(16, 16, ico_bmp(16, 16))])
    p['ico_png.ico'] = ico([(8, 8, png(8, 8, 6, 8)), (4, 4, ico_bmp(4, 4))])
    for kind in range(1, 7):
        p['pnm_%d.pnm' % kind] = pnm(kind, 4, 3)
    p['pnm_6_16bit.ppm'] = pnm(6, 2, 2, maxval=65535)
    p['xpm_1.xpm'] = xpm(4, 3)
    p['xpm_2.xpm'] = xpm(3, 2, chars_per_pixel=2)
    p['jpeg_grey.jpg'] = jpeg(16, 8, 1)
    p['jpeg_colour.jpg'] = jpeg(8, 8, 3)
    return p


def broken(p):
    b = {}
    for name, data in sorted(p.items()):
        stem, ext = os.path.splitext(name)
        b['cut_%s%s' % (stem, ext)] = data[:max(8, len(data) * 2 // 3)]
        b['flipped_%s%s' % (stem, ext)] = data[:len(data) // 2] + bytes((data[len(data) // 2] ^ 0xFF,)) + data[len(data) // 2 + 1:]
    # Headers that promise more than the limits allow, or nonsense sizes.
    b['bmp_huge.bmp'] = bmp(1, 1, 24)[:18] + struct.pack('<ii', 65535, 65535) + bmp(1, 1, 24)[26:]
    b['bmp_negative.bmp'] = bmp(1, 1, 24)[:18] + struct.pack('<ii', -5, 0x7FFFFFFF) + bmp(1, 1, 24)[26:]
    b['bmp_offset_past_end.bmp'] = bmp(2, 2, 24)[:10] + struct.pack('<I', 0xFFFFFF) + bmp(2, 2, 24)[14:]
    b['png_huge.png'] = png(1, 1, 0, 8)[:16] + struct.pack('>II', 0x7FFFFFFF, 20000) + png(1, 1, 0, 8)[24:]
    b['png_zero.png'] = png(1, 1, 0, 8)[:16] + struct.pack('>II', 0, 0) + png(1, 1, 0, 8)[24:]
    b['gif_huge_screen.gif'] = gif(2, 2, 1, declared=(65535, 65535))
    b['gif_no_frames.gif'] = gif(2, 2, 1)[:6 + 7 + 6] + b'\x3b'
    b['pnm_huge.pgm'] = b'P5\n99999 99999\n255\n\x00\x01'
    b['pnm_bad_maxval.pgm'] = b'P2\n2 2\n0\n1 2 3 4\n'
    b['xpm_bad_colours.xpm'] = xpm(2, 2).replace(b'4 1', b'99 1')
    b['jpeg_huge.jpg'] = jpeg(8, 8, 1).replace(struct.pack('>HH', 8, 8), struct.pack('>HH', 65500, 65500), 1)
    b['ico_many.ico'] = struct.pack('<HHH', 0, 1, 65535) + b'\0' * 32
    b['empty'] = b''
    b['text.txt'] = b'not a picture\n'
    return b


# ---------------------------------------------------------------- markup

TAGS = [
    '<B>b</B>', '<I>i</I>', '<U>u</U>', '<S>s</S>', '<SUB>2</SUB>', '<SUP>2</SUP>', '<SHAD>sh</SHAD>', '<Z>hidden</Z>',
    '<BLINK>bl</BLINK>', '<R a="90">up</R>', '<R a="-450">r</R>', '<FONT face="Serif" size="14" color="clred" bgcolor="#00FF00">f</FONT>',
    '<FONT face="Symbol">\xb7o</FONT>', '<P align="center">c</P>', '<P align="right">r</P>', '<P>p</P>', '<HR>', '<BR>',
    '<UL><LI>one<LI>two<UL><LI>deeper</UL></UL>', '<IND x="40">ind', '<IMG src="idx:1">', '<IMG src="ssys:dir">',
    '<IMG src="lsys:x.txt">', '<IMG src="res://res">', '<IMG src="file://a.bmp" width="20" height="9" align="middle">',
    '<IMG src="file://tall.png" align="top">', '<IMG src="file://bad.bmp">', '<BODY bgcolor="clyellow" background="file://a.bmp">b',
    '<A href="x">link</A>', '&lt;&gt;&amp;&quot;&nbsp;', '<#<#B>>bold', 'tab\there', 'utf8 \xc3\xa9 cp1252 \xe9\x80',
]

BROKEN = [
    '<', '<A', '<A href="', '<A href="x"', '<A href="x">', '</', '<FONT size="', '<FONT size="9999">x',
    '<R a="3600">x', '<IND x="9999">x<IND x="99">y', '<IMG src="idx:', '<IMG src="idx:-1">',
    '<IMG src="file://', '<BODY background="file://empty.bmp">', '<#', '<##>', '<#<#<#x>>>', '<P align="', '<UL><UL><UL>',
    '</UL></UL>', '<LI><LI>', '<SUB><SUB><SUP>', '</A></A>', '<A href="a"><A href="b">x</A>', '&', '&lt', '"', '>',
    '<FONT color="#GGGGGG" bgcolor="$">x', '<R a="90"><R a="180">x</R>',
]


def markup_header(width, height, hit_x, hit_y, flags=0, shadow=2, list_byte=0x1B):
    return bytes((width, height, 0, 0, 0, hit_x, hit_y, 0x09, flags, shadow, 0x2A, list_byte))


def markup_seeds():
    seeds = {}
    for name in ('tags.markup', 'todo.markup', 'images.markup'):
        with open(os.path.join(SAMPLES, name), 'rb') as f:
            seeds['sample_' + name] = markup_header(100, 60, 5, 3) + f.read()
    for i, tag in enumerate(TAGS):
        seeds['tag_%02d' % i] = markup_header(60, 30, 4, 2, flags=i & 0x7F) + tag.encode('latin-1')
    for i, fragment in enumerate(BROKEN):
        seeds['broken_%02d' % i] = markup_header(30, 10, 2, 1) + fragment.encode('latin-1')
    seeds['edges'] = bytes((255, 254, 253, 252, 1, 251, 250, 0x3F, 0xF7, 251, 0xFF, 0xFF)) + b'<A href="a">x</A>'
    return seeds


def param_seeds():
    markups = [
        '<A href="x">value</A>', 'a <A href="one">1</A> <a HREF="Two">2</a> <A href="one">dup</A>',
        '<A href="x">no close', '<A href="x">v<B>b</B></A>', '<A href="x" href="y">shared</A>',
        '<A href="x">&amp;&lt;&gt;&quot;</A>', '<A href="">empty name</A>', 'href="x">', '<A href="x>">y</A>',
    ]
    values = ['new', '', '<A href="y">', '&amp;', '"quoted"', '</A>']
    seeds = {}
    for i, m in enumerate(markups):
        v = values[i % len(values)]
        seeds['params_%02d' % i] = bytes((0x80, len(v))) + v.encode() + m.encode()
        seeds['named_%02d' % i] = bytes((0x01, len(v))) + b'x' + v.encode() + m.encode()
    return seeds


def text_seeds():
    texts = ['123', '-2147483648', '2147483648', '$7FFFFFFF', '$', '  +12x', 'clred', '#12345', '#FFEEDD', '$00ABCDEF',
             'a href="x" b="y"', '<#a>', '<#<#b>>', '&LT;&amp;', '\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80', '\xff\xfe\xc3',
             'a\r\nb\rc\n', '\r\n\r\n']
    return {'text_%02d' % i: bytes((i % 16, 4)) + b'href' + t.encode('latin-1') for i, t in enumerate(texts)}


def steps(*parts):
    """Bytes of a step list from numbers and byte strings."""
    return b''.join(bytes((p,)) if isinstance(p, int) else p for p in parts)


def widget_seeds():
    """Step lists: the first byte of each step picks it, the rest are its arguments."""
    MOVE, PRESS, DCLICK, KEY, SETVALUE, SETMARKUP, RESIZE, REPARENT, CONTAINER, DELETE, HINT, MENU, PROPERTY, DROP, PAINT, EVENTS = range(16)
    on_due = (60, 0, 26)  # a point on the anchor "due" of the starting markup
    seeds = {
        'hover_and_hint': steps(MOVE, *on_due, HINT, *on_due, 4, b'hint', 1, PAINT, MOVE, 200, 200, 100),
        'click_writes': steps(PRESS, 1, *on_due, 1, 3, b'new', PAINT, SETVALUE, 1, 4, b'a&<b'),
        'menu_pick': steps(PRESS, 1, *on_due, 0, 2, 2, b'v1', 2, b'v2', 1, MENU, 1, KEY, 2),
        'list_enter': steps(PRESS, 1, *on_due, 0, 0, 1, 3, 1, b'a', 1, b'b', 1, b'c', 1, KEY, 0, KEY, 2),
        'container_and_delete': steps(CONTAINER, 2, DELETE, 0, PAINT, DELETE, 2, PAINT),
        'markup_and_values': steps(SETMARKUP, 35, b'<A href="k">v</A> <A href="K">w</A>', SETVALUE, 0x81, b'k', 3,
                                   b'xyz', PAINT),
        'properties': steps(PROPERTY, 1, 1, PAINT, PROPERTY, 11, 200, PAINT, PROPERTY, 7, 250, PAINT, RESIZE, 0, 0,
                            PAINT, DROP, PAINT, PROPERTY, 2, 1, PROPERTY, 6, 1, PAINT),
        'double_click': steps(DCLICK, *on_due, 1, 0, 0, 0, EVENTS, MOVE, 90, 20, 30),
    }
    with open(os.path.join(SAMPLES, 'todo.markup'), 'rb') as f:
        todo = f.read()[:255]
    seeds['todo'] = steps(SETMARKUP, len(todo), todo, PAINT, MOVE, 60, 0, 40, PRESS, 1, 60, 0, 40, 1, 1, 0)
    return seeds


def main():
    pics = pictures()
    for name, data in pics.items():
        write('image_file', name, data)
    for name, data in broken(pics).items():
        write('image_file', name, data)
    for name, data in markup_seeds().items():
        write('draw_markup', name, data)
        write('qt_canvas', name, data)
    for name, data in param_seeds().items():
        write('param_values', name, data)
    for name, data in text_seeds().items():
        write('text_and_colour', name, data)
    for name, data in widget_seeds().items():
        write('widget', name, data)


if __name__ == '__main__':
    main()
