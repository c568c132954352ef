#!/usr/bin/env python3
"""Small X11 client for the tests that drive the real program; standard library only.

  x11_helper.py close WINDOW             ask the window to close, as a window manager does
                                         (WM_PROTOCOLS / WM_DELETE_WINDOW)
  x11_helper.py ping WINDOW SECONDS      send _NET_WM_PING; exit 0 when the program answers in time
  x11_helper.py check-start XWD [PNG]    check a grab (xwd -id WINDOW) of the window right after
                                         start-up; on failure print every mismatch and, when PNG
                                         is given, write the grab there

WINDOW is a decimal or 0x window id; the display is $DISPLAY. libX11 is loaded through ctypes.
"""

import ctypes
import select
import struct
import sys
import time
import zlib

# ---- a few calls of libX11


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def load_xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    display_p = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XOpenDisplay.restype = display_p
    xlib.XCloseDisplay.argtypes = [display_p]
    xlib.XDefaultRootWindow.argtypes = [display_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [display_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XSendEvent.argtypes = [display_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    xlib.XSendEvent.restype = ctypes.c_int
    xlib.XSelectInput.argtypes = [display_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XFlush.argtypes = [display_p]
    xlib.XSync.argtypes = [display_p, ctypes.c_int]
    xlib.XPending.argtypes = [display_p]
    xlib.XPending.restype = ctypes.c_int
    xlib.XNextEvent.argtypes = [display_p, ctypes.POINTER(XEvent)]
    xlib.XConnectionNumber.argtypes = [display_p]
    xlib.XConnectionNumber.restype = ctypes.c_int
    return xlib


def open_display(xlib):
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display (DISPLAY not set or server gone)")
    return display


def protocols_message(xlib, display, window, protocol, *more):
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    values = [xlib.XInternAtom(display, protocol, 0), 0, *more]  # [protocol, CurrentTime, ...]
    for i, value in enumerate(values):
        event.xclient.data[i] = value
    return event


def close_window(window):
    xlib = load_xlib()
    display = open_display(xlib)
    event = protocols_message(xlib, display, window, b"WM_DELETE_WINDOW")
    if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        sys.exit("XSendEvent failed")
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)


def ping_window(window, seconds):
    """True when the program sends the ping back to the root window in time."""
    xlib = load_xlib()
    display = open_display(xlib)
    root = xlib.XDefaultRootWindow(display)
    # The answer goes to the root window for the clients that select either mask there.
    xlib.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_NOTIFY_MASK)
    protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = xlib.XInternAtom(display, b"_NET_WM_PING", 0)
    event = protocols_message(xlib, display, window, b"_NET_WM_PING", window)
    xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(display)
    deadline = time.monotonic() + seconds
    answered = False
    while not answered:
        while xlib.XPending(display) and not answered:
            reply = XEvent()
            xlib.XNextEvent(display, ctypes.byref(reply))
            message = reply.xclient
            answered = (reply.type == CLIENT_MESSAGE and message.message_type == protocols
                        and message.data[0] == ping and message.data[2] == window)
        remaining = deadline - time.monotonic()
        if answered or remaining <= 0:
            break
        select.select([xlib.XConnectionNumber(display)], [], [], remaining)
    xlib.XCloseDisplay(display)
    return answered


# ---- XWD files (what xwd writes) and PNG output


class Grab:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        (header_size, version, pixmap_format, depth, self.width, self.height, _xoffset, byte_order,
         _unit, _bit_order, _pad, self.bits_per_pixel, self.bytes_per_line, _visual_class,
         self.masks_r, self.masks_g, self.masks_b, _bits_per_rgb, _entries, ncolors) = fields[:20]
        if version != 7 or pixmap_format != 2:
            raise ValueError(f"not a ZPixmap XWD file (version {version}, format {pixmap_format})")
        if self.bits_per_pixel not in (24, 32) or depth < 24:
            raise ValueError(f"unsupported grab: depth {depth}, {self.bits_per_pixel} bits per pixel")
        self.little_endian = byte_order == 0
        start = header_size + 12 * ncolors
        self.pixels = data[start:start + self.bytes_per_line * self.height]
        if len(self.pixels) < self.bytes_per_line * self.height:
            raise ValueError("truncated XWD file")

    @staticmethod
    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def rgb(self, x, y):
        size = self.bits_per_pixel // 8
        at = y * self.bytes_per_line + x * size
        value = int.from_bytes(self.pixels[at:at + size], "little" if self.little_endian else "big")
        return (self.channel(value, self.masks_r), self.channel(value, self.masks_g),
                self.channel(value, self.masks_b))

    def write_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # filter: none
            for x in range(self.width):
                rows.extend(self.rgb(x, y))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
                    + chunk(b"IEND", b""))


# ---- the window right after start-up (client-area pixels)

BACKGROUND = (255, 230, 255)
RIGHT_TAB_AT_START = (255, 210, 210)
PINK = (255, 204, 204)
SILVER = (192, 192, 192)
BLACK = (0, 0, 0)


def start_up_expectations():
    """(what, x, y, colour) for the window as it opens."""
    checks = []
    for x, y in [(3, 3), (460, 300), (5, 450), (880, 420), (240, 460)]:
        checks.append((f"window background at ({x},{y})", x, y, BACKGROUND))
    for x, y in [(432, 42), (442, 60), (452, 77)]:  # inside the 1 px frame of p1 (430,40 25x40)
        checks.append((f"right row tab p1 at ({x},{y})", x, y, RIGHT_TAB_AT_START))
    for x, y in [(15, 42), (25, 60), (35, 77)]:  # p1l (13,40 25x40)
        checks.append((f"left row tab p1l at ({x},{y})", x, y, PINK))
    for column in range(9):  # cells of the board grid: 40 + 1 + 43 i, 40 x 40
        for row in range(9):
            x, y = 41 + 43 * column, 41 + 43 * row
            for dx, dy in [(2, 2), (20, 20), (37, 37)]:
                checks.append((f"board cell ({column},{row}) at ({x + dx},{y + dy})", x + dx, y + dy, PINK))
    for offset in range(3):  # the 3 px lines after grid column 0 and grid row 0
        checks.append((f"grid line after column 0 at ({81 + offset},60)", 81 + offset, 60, SILVER))
        checks.append((f"grid line after row 0 at (60,{81 + offset})", 60, 81 + offset, SILVER))
        checks.append((f"grid line after column 7 at ({382 + offset},400)", 382 + offset, 400, SILVER))
    for offset in range(3):
        checks.append((f"separator Panel1 at ({168 + offset},100)", 168 + offset, 100, BLACK))
        checks.append((f"separator Panel1 at ({168 + offset},420)", 168 + offset, 420, BLACK))
        checks.append((f"separator Panel3 at (100,{167 + offset})", 100, 167 + offset, BLACK))
        checks.append((f"separator Panel3 at (400,{167 + offset})", 400, 167 + offset, BLACK))
    return checks


def check_start(xwd_path, png_path=None):
    grab = Grab(xwd_path)
    problems = []
    if (grab.width, grab.height) != (888, 570):
        problems.append(f"client area is {grab.width}x{grab.height}, expected 888x570")
    else:
        for what, x, y, expected in start_up_expectations():
            found = grab.rgb(x, y)
            if found != expected:
                problems.append(f"{what}: RGB{found}, expected RGB{expected}")
    if problems and png_path:
        grab.write_png(png_path)
    return problems


def window_id(text):
    return int(text, 0)


def main(argv):
    if len(argv) >= 3 and argv[1] == "close":
        close_window(window_id(argv[2]))
        return 0
    if len(argv) == 4 and argv[1] == "ping":
        return 0 if ping_window(window_id(argv[2]), float(argv[3])) else 1
    if len(argv) in (3, 4) and argv[1] == "check-start":
        problems = check_start(argv[2], argv[3] if len(argv) == 4 else None)
        for problem in problems[:40]:
            print(problem)
        if len(problems) > 40:
            print(f"... and {len(problems) - 40} more")
        return 1 if problems else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
