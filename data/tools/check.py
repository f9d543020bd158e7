#!/usr/bin/env python3
"""Checks the demo data under data/ before it is committed or loaded.

Usage: python3 data/tools/check.py [data folder]
Prints every fault found and a short summary; exits 1 when there is a fault.
Warnings (doubtful but loadable data) do not change the exit code.
"""
import json
import os
import re
import struct
import sys

ITEM_KEYS = {'caption', 'esp', 'ing', 'bpl', 'kind', 'shortcut', 'group', 'image', 'button', 'items'}
MIN_ITEMS, MAX_ITEMS = 50, 300
# Level 0 to 6: the dotted two-digit item codes must fit in 20 characters.
MAX_LEVEL = 6
MAX_SIBLINGS = 99
# Components of the composite product: its screens come from these systems.
COMPOSITE = {'PLS': ('FIN', 'EST', 'FAT')}
KIND_LAST = 15
KIND_OWN = 15  # "Menu Criado pelo Usuário"

KEY_NAMES = {'Del', 'Ins', 'Home', 'End', 'PgUp', 'PgDn', 'Enter', 'Esc', 'Tab', 'BkSp', 'Space',
             'Up', 'Down', 'Left', 'Right'}
KEY_NAMES |= {'F%d' % i for i in range(1, 13)}
MODIFIERS = ('Ctrl', 'Shift', 'Alt')


class Report:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, text):
        self.errors.append('%s: %s' % (where, text))

    def warn(self, where, text):
        self.warnings.append('%s: %s' % (where, text))


def parse_shortcut(text):
    """Returns (modifiers, key) or raises ValueError with the reason."""
    if not isinstance(text, str) or not text:
        raise ValueError('empty shortcut')
    parts = text.split('+')
    key = parts[-1]
    mods = parts[:-1]
    for m in mods:
        if m not in MODIFIERS:
            raise ValueError('unknown modifier "%s"' % m)
    if len(set(mods)) != len(mods):
        raise ValueError('repeated modifier')
    if [m for m in MODIFIERS if m in mods] != mods:
        raise ValueError('modifiers must be written in the order Ctrl+Shift+Alt')
    if re.fullmatch(r'[A-Z0-9]', key):
        # A plain letter or digit, or one with Shift alone, types text: not a menu shortcut.
        if not mods or mods == ['Shift']:
            raise ValueError('a letter or digit needs Ctrl or Alt')
    elif key not in KEY_NAMES:
        raise ValueError('unknown key "%s"' % key)
    return frozenset(mods), key


def check_bmp(path, rep, where):
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError as e:
        rep.error(where, 'cannot read image: %s' % e)
        return
    if len(data) < 54 or data[:2] != b'BM':
        rep.error(where, 'not a Windows bitmap')
        return
    size, _, _, offset = struct.unpack_from('<IHHI', data, 2)
    header, width, height, planes, bpp, compression = struct.unpack_from('<IiiHHI', data, 14)
    if size != len(data):
        rep.error(where, 'bitmap file size field %d differs from the file length %d' % (size, len(data)))
    if header < 40:
        rep.error(where, 'bitmap info header too short')
    if width != 16 or abs(height) != 16:
        rep.error(where, 'bitmap is %dx%d, not 16x16' % (width, abs(height)))
    if planes != 1 or bpp not in (1, 4, 8, 24, 32) or compression not in (0, 3):
        rep.error(where, 'unsupported bitmap (planes %d, %d bits, compression %d)' % (planes, bpp, compression))
        return
    row = ((width * bpp + 31) // 32) * 4
    if offset + row * abs(height) > len(data):
        rep.error(where, 'bitmap pixel data is cut short')


def load_json(path, rep):
    where = os.path.relpath(path)
    try:
        with open(path, 'rb') as f:
            raw = f.read()
    except OSError as e:
        rep.error(where, 'cannot read: %s' % e)
        return None
    if raw.startswith(b'\xef\xbb\xbf'):
        rep.error(where, 'starts with a byte order mark')
        raw = raw[3:]
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        rep.error(where, 'not UTF-8: %s' % e)
        return None
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        rep.error(where, 'bad JSON: %s' % e)
        return None


def check_text(value, limit, rep, where, what):
    if not isinstance(value, str):
        rep.error(where, '%s must be a text' % what)
        return False
    if len(value) > limit:
        rep.error(where, '%s longer than %d characters' % (what, limit))
    # Doubly encoded UTF-8 shows up as these pairs.
    if re.search('[\u00c3\u00c2][\u0080-\u00bf]', value):
        rep.error(where, '%s looks doubly encoded: %r' % (what, value))
    try:
        value.encode('cp1252')
    except UnicodeEncodeError:
        rep.error(where, '%s has characters outside Windows-1252: %r' % (what, value))
    return True


def accelerator(caption):
    """The accelerator letter of a caption (lower case) or None; '&&' is a literal ampersand."""
    i = 0
    found = None
    while i < len(caption):
        if caption[i] == '&':
            if i + 1 < len(caption) and caption[i + 1] == '&':
                i += 2
                continue
            if found is not None or i + 1 >= len(caption):
                return 'bad'
            found = caption[i + 1].lower()
        i += 1
    return found


class MenuChecker:
    """Checks one nested item list: a default menu or a stored configuration."""

    def __init__(self, rep, where, system, images_dir, is_config, screens=None):
        self.rep = rep
        self.where = where
        self.system = system
        self.images_dir = images_dir
        self.is_config = is_config
        self.screens = screens  # default menu's screen codes, for configurations
        self.count = 0
        self.bpls = {}
        self.shortcuts = {}
        self.buttons = {}
        self.max_level = 0

    def run(self, items):
        if not isinstance(items, list) or not items:
            self.rep.error(self.where, '"items" must be a non-empty list')
            return
        entries = []
        for n, it in enumerate(items):
            if isinstance(it, dict) and 'separator_button' in it:
                self.separator_button(it, n)
            else:
                entries.append(it)
        self.level(entries, 0, '')

    def separator_button(self, it, n):
        where = '%s: items[%d]' % (self.where, n)
        if not self.is_config:
            self.rep.error(where, 'toolbar separators belong to configurations, not to default menus')
        if set(it) != {'separator_button'}:
            self.rep.error(where, 'a separator_button entry has no other fields')
        self.button(it['separator_button'], where)

    def button(self, pos, where):
        if not isinstance(pos, int) or isinstance(pos, bool) or pos < 0:
            self.rep.error(where, 'toolbar position must be a whole number >= 0')
            return
        if pos in self.buttons:
            self.rep.error(where, 'toolbar position %d already used by %s' % (pos, self.buttons[pos]))
        self.buttons[pos] = where

    def level(self, items, lvl, path):
        if len(items) > MAX_SIBLINGS:
            self.rep.error(self.where + ': ' + (path or 'top level'),
                           'more than %d items under one parent' % MAX_SIBLINGS)
        accels = {}
        for n, it in enumerate(items):
            where = '%s: %s[%d]' % (self.where, path, n)
            if not isinstance(it, dict):
                self.rep.error(where, 'an item must be an object')
                continue
            if 'separator_button' in it:
                self.rep.error(where, 'separator_button entries go only in the top-level list')
                continue
            self.item(it, lvl, path, where, accels)
        if not self.is_config:
            for lang in ('esp', 'ing'):
                self.translated_accelerators(items, lang, path)
        if lvl > 0 and not self.is_config:
            self.separators(items, path)

    def translated_accelerators(self, items, lang, path):
        # An item without a translation shows its Portuguese caption in that language too.
        seen = {}
        for it in items:
            if not isinstance(it, dict) or not isinstance(it.get('caption'), str):
                continue
            text = it.get(lang, it['caption'])
            if text == '-' or not isinstance(text, str):
                continue
            acc = accelerator(text)
            if acc and acc != 'bad':
                if acc in seen:
                    self.rep.warn('%s: %s' % (self.where, path or 'top level'),
                                  '%s accelerator "%s" used by "%s" and "%s"' % (lang, acc, seen[acc], text))
                seen[acc] = text

    def separators(self, items, path):
        caps = [it.get('caption') for it in items if isinstance(it, dict)]
        where = '%s: %s' % (self.where, path)
        for i, c in enumerate(caps):
            if c != '-':
                continue
            if i == 0 or i == len(caps) - 1:
                self.rep.error(where, 'separator at the start or end of a submenu (removed at load)')
            elif caps[i - 1] == '-':
                self.rep.error(where, 'two separators in a row (one is removed at load)')

    def item(self, it, lvl, path, where, accels):
        rep = self.rep
        self.count += 1
        self.max_level = max(self.max_level, lvl)
        unknown = set(it) - ITEM_KEYS
        if unknown:
            rep.error(where, 'unknown fields %s' % sorted(unknown))
        caption = it.get('caption')
        if caption is None:
            rep.error(where, '"caption" is required')
            caption = ''
        elif check_text(caption, 80, rep, where, 'caption') and caption.strip() == '':
            rep.error(where, 'empty caption')
        where = '%s "%s"' % (where, caption.replace('&', ''))
        separator = caption == '-'
        for lang in ('esp', 'ing'):
            if lang in it:
                if self.is_config:
                    rep.error(where, 'configurations carry no translated captions ("%s")' % lang)
                elif check_text(it[lang], 80, rep, where, lang) and accelerator(it[lang]) == 'bad':
                    rep.error(where, 'bad "&" in %s caption' % lang)
        kind = it.get('kind', 0)
        if not isinstance(kind, int) or isinstance(kind, bool):
            rep.error(where, 'kind must be a whole number')
            kind = 0
        low = -KIND_LAST - 1 if self.is_config else 0
        if not low <= kind <= KIND_LAST:
            rep.error(where, 'kind %d out of range %d..%d' % (kind, low, KIND_LAST))
        real = ~kind if kind < 0 else kind
        children = it.get('items')
        if children is not None and (not isinstance(children, list) or not children):
            rep.error(where, '"items" must be a non-empty list when present')
            children = None
        bpl = it.get('bpl')
        if bpl is not None:
            self.bpl(bpl, real, children, separator, where)
        if separator:
            if children or 'shortcut' in it or 'button' in it:
                rep.error(where, 'a separator has no sub-items, shortcut or button')
            if real not in (0, 1):
                rep.error(where, 'a separator has kind 1 (or 0)')
        else:
            acc = accelerator(caption)
            if acc == 'bad':
                rep.error(where, 'bad "&" in caption')
            elif acc:
                if acc in accels:
                    rep.warn(where, 'accelerator "%s" also used by "%s"' % (acc, accels[acc]))
                accels[acc] = caption.replace('&', '')
        if 2 <= real <= 14 and children:
            rep.error(where, 'a command item has no sub-items')
        if not self.is_config and not separator and not children and bpl is None and real < 2:
            rep.error(where, 'item without screen code, command or sub-items (removed at load)')
        if 'shortcut' in it:
            self.shortcut(it['shortcut'], where)
        if 'group' in it:
            g = it['group']
            if not isinstance(g, int) or isinstance(g, bool) or not 0 <= g <= 255:
                rep.error(where, 'group must be a whole number 0..255')
        if 'image' in it:
            img = it['image']
            if not isinstance(img, str) or not re.fullmatch(r'[A-Za-z0-9_-]+\.bmp', img):
                rep.error(where, 'image must name a .bmp file in data/images')
            elif not os.path.isfile(os.path.join(self.images_dir, img)):
                rep.error(where, 'image %s does not exist' % img)
        if 'button' in it:
            self.button(it['button'], where)
        if children:
            if lvl + 1 > MAX_LEVEL:
                rep.error(where, 'nested deeper than level %d' % MAX_LEVEL)
            self.level(children, lvl + 1, path + caption.replace('&', '') + '/')

    def bpl(self, bpl, real, children, separator, where):
        rep = self.rep
        if not isinstance(bpl, str) or not re.fullmatch(r'[A-Z]{3}\d{5}', bpl):
            rep.error(where, 'screen code must be 3 capital letters and 5 digits, not %r' % (bpl,))
            return
        if 2 <= real <= 14 or separator:
            rep.error(where, 'command items and separators have no screen code')
        if children:
            rep.error(where, 'a submenu has no screen code')
        allowed = COMPOSITE.get(self.system, (self.system[:3],))
        if bpl[:3] not in allowed:
            rep.error(where, 'screen code %s does not belong to %s' % (bpl, self.system))
        if bpl in self.bpls:
            rep.error(where, 'screen code %s repeated (also %s)' % (bpl, self.bpls[bpl]))
        self.bpls[bpl] = where
        if self.screens is not None and bpl not in self.screens:
            rep.error(where, 'screen code %s is not in the default menu of %s' % (bpl, self.system))

    def shortcut(self, text, where):
        try:
            key = parse_shortcut(text)
        except ValueError as e:
            self.rep.error(where, 'shortcut %r: %s' % (text, e))
            return
        if key in self.shortcuts:
            self.rep.error(where, 'shortcut %s already used by %s' % (text, self.shortcuts[key]))
        self.shortcuts[key] = where


def collect_screens(items, out):
    for it in items:
        if isinstance(it, dict):
            if isinstance(it.get('bpl'), str):
                out[it['bpl']] = it.get('caption')
            collect_screens(it.get('items') or [], out)


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    rep = Report()
    images = os.path.join(root, 'images')

    for name in sorted(os.listdir(images)) if os.path.isdir(images) else []:
        if name.endswith('.bmp'):
            check_bmp(os.path.join(images, name), rep, 'images/' + name)

    systems = load_json(os.path.join(root, 'systems.json'), rep) or []
    codes = []
    for n, s in enumerate(systems if isinstance(systems, list) else []):
        where = 'systems.json[%d]' % n
        if not isinstance(s, dict) or set(s) != {'code', 'name'}:
            rep.error(where, 'a system is {"code": ..., "name": ...}')
            continue
        if not isinstance(s['code'], str) or not re.fullmatch(r'[A-Z]{3}[0-9]{0,3}', s['code']):
            rep.error(where, 'system code must be 3 capital letters, optionally 3 digits')
            continue
        check_text(s['name'], 60, rep, where, 'name')
        if s['code'] in codes:
            rep.error(where, 'system %s repeated' % s['code'])
        codes.append(s['code'])

    menus_dir = os.path.join(root, 'menus')
    screens = {}
    counts = {}
    on_disk = {f[:-5] for f in os.listdir(menus_dir) if f.endswith('.json')} if os.path.isdir(menus_dir) else set()
    for extra in sorted(on_disk - set(codes)):
        rep.error('menus/%s.json' % extra, 'no such system in systems.json')
    # Composite products last: their screens are looked up in their components.
    order = sorted(codes, key=lambda c: c in COMPOSITE)
    for code in order:
        where = 'menus/%s.json' % code
        if code not in on_disk:
            rep.error(where, 'missing default menu')
            continue
        menu = load_json(os.path.join(menus_dir, code + '.json'), rep)
        if not isinstance(menu, dict) or set(menu) != {'system', 'items'}:
            rep.error(where, 'a menu is {"system": ..., "items": [...]}')
            continue
        if menu['system'] != code:
            rep.error(where, '"system" is %r, not %s' % (menu['system'], code))
        mc = MenuChecker(rep, where, code, images, False)
        mc.run(menu['items'])
        counts[code] = (mc.count, mc.max_level + 1, len(mc.bpls), len(mc.buttons))
        if not MIN_ITEMS <= mc.count <= MAX_ITEMS:
            rep.error(where, '%d items, not %d..%d' % (mc.count, MIN_ITEMS, MAX_ITEMS))
        if not 5 <= len(mc.buttons) <= 12:
            rep.warn(where, '%d toolbar buttons (5 to 12 expected)' % len(mc.buttons))
        screens[code] = {}
        collect_screens(menu['items'], screens[code])
        for part in COMPOSITE.get(code, ()):
            if part not in screens:
                rep.error(where, 'its component %s has no valid default menu' % part)
                continue
            for bpl in screens[code]:
                if bpl.startswith(part) and bpl not in screens[part]:
                    rep.error(where, 'screen %s is not in the menu of %s' % (bpl, part))
    if 'GER' in screens and screens['GER'].get('GER50000', '').replace('&', '') != 'Configuração de Menu':
        rep.error('menus/GER.json', 'GER50000 "Configuração de Menu" is missing')

    operators = load_json(os.path.join(root, 'operators.json'), rep) or []
    op_codes = []
    for n, o in enumerate(operators if isinstance(operators, list) else []):
        where = 'operators.json[%d]' % n
        if not isinstance(o, dict) or not {'code', 'name'} <= set(o) <= {'code', 'name', 'password_hash'}:
            rep.error(where, 'an operator is {"code": ..., "name": ..., "password_hash": ...}')
            continue
        if 'password_hash' in o and not (isinstance(o['password_hash'], str)
                                         and o['password_hash'].startswith('$argon2id$')):
            rep.error(where, 'password_hash must be an Argon2id hash ("$argon2id$...")')
        if not isinstance(o['code'], str) or not re.fullmatch(r'\d{12}', o['code']):
            rep.error(where, 'operator code must be 12 digits')
        if check_text(o['name'], 40, rep, where, 'name') and not o['name'].strip():
            rep.error(where, 'empty name')
        if o['code'] in op_codes:
            rep.error(where, 'operator %s repeated' % o['code'])
        op_codes.append(o['code'])

    groups = load_json(os.path.join(root, 'groups.json'), rep) or []
    grp_codes = []
    membership = {c: [] for c in op_codes}
    for n, g in enumerate(groups if isinstance(groups, list) else []):
        where = 'groups.json[%d]' % n
        if not isinstance(g, dict) or set(g) != {'code', 'name', 'members'}:
            rep.error(where, 'a group is {"code": ..., "name": ..., "members": [...]}')
            continue
        if not isinstance(g['code'], str) or not re.fullmatch(r'\d{2}', g['code']):
            rep.error(where, 'group code must be 2 digits')
        if check_text(g['name'], 30, rep, where, 'name') and not g['name'].strip():
            rep.error(where, 'empty name')
        if g['code'] in grp_codes:
            rep.error(where, 'group %s repeated' % g['code'])
        grp_codes.append(g['code'])
        members = g['members'] if isinstance(g['members'], list) else []
        if len(set(members)) != len(members):
            rep.error(where, 'a member is listed twice')
        for m in members:
            if m not in membership:
                rep.error(where, 'member %r is not an operator' % (m,))
            else:
                membership[m].append(g['code'])

    configs_dir = os.path.join(root, 'configs')
    config_list = []
    for name in sorted(os.listdir(configs_dir)) if os.path.isdir(configs_dir) else []:
        where = 'configs/' + name
        m = re.fullmatch(r'([OG])_(\d+)_([A-Z0-9]+)\.json', name)
        if not m:
            rep.error(where, 'name must be O_<operator>_<SYSTEM>.json or G_<group>_<SYSTEM>.json')
            continue
        kind, code, system = m.groups()
        if kind == 'O' and code not in op_codes:
            rep.error(where, 'no operator %s' % code)
        if kind == 'G' and code not in grp_codes:
            rep.error(where, 'no group %s' % code)
        if system not in screens:
            rep.error(where, 'no system %s with a default menu' % system)
            continue
        cfg = load_json(os.path.join(configs_dir, name), rep)
        if not isinstance(cfg, dict) or set(cfg) != {'system', 'items'}:
            rep.error(where, 'a configuration is {"system": ..., "items": [...]}')
            continue
        if cfg['system'] != system:
            rep.error(where, '"system" is %r, not %s' % (cfg['system'], system))
        mc = MenuChecker(rep, where, system, images, True, screens[system])
        mc.run(cfg['items'])
        config_list.append((name, mc.count, len(mc.buttons)))

    for w in rep.warnings:
        print('warning: ' + w)
    for e in rep.errors:
        print('ERROR: ' + e)
    print('systems: %d, operators: %d, groups: %d, configurations: %d, images: %d' % (
        len(codes), len(op_codes), len(grp_codes), len(config_list),
        len([f for f in os.listdir(images) if f.endswith('.bmp')]) if os.path.isdir(images) else 0))
    for code in codes:
        if code in counts:
            c = counts[code]
            print('  %-7s %3d items, %d levels, %3d screens, %2d toolbar entries' % (code, c[0], c[1], c[2], c[3]))
    for name, count, buttons in config_list:
        print('  %-28s %3d items, %2d toolbar entries' % (name, count, buttons))
    print('operators in no group: %s' % (', '.join(c for c, g in membership.items() if not g) or 'none'))
    print('operators in several groups: %s' % (
        ', '.join('%s (%s)' % (c, '+'.join(g)) for c, g in membership.items() if len(g) > 1) or 'none'))
    print('%d errors, %d warnings' % (len(rep.errors), len(rep.warnings)))
    return 1 if rep.errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
