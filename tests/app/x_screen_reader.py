#!/usr/bin/env python3
"""Reads the X screen for a Windows test program under Wine, which cannot see it itself.

Wine's GDI shows a window's own drawing, not what a Vulkan swapchain presented into it on the X
server, so a test of the Windows program's picture asks this reader, which runs beside it on the
same X display. In FOLDER the test creates "request"; the reader answers with "screen.ppm" (the
whole root window, binary PPM), written under another name and renamed, and removes the request.

    x_screen_reader.py FOLDER
"""
import ctypes
import os
import sys
import time

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XDestroyImage.argtypes = [ctypes.c_void_p]
    return x


def read_screen(x, display):
    """The root window as PPM bytes."""
    screen = x.XDefaultScreen(display)
    width, height = x.XDisplayWidth(display, screen), x.XDisplayHeight(display, screen)
    image = x.XGetImage(display, x.XDefaultRootWindow(display), 0, 0, width, height, _ALL_PLANES, _ZPIXMAP)
    if not image:
        raise RuntimeError("XGetImage gave no image")
    pixels = bytearray()
    for row in range(height):
        for column in range(width):
            value = x.XGetPixel(image, column, row)
            pixels += bytes(((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF))
    x.XDestroyImage(image)
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels)


def main():
    folder = sys.argv[1]
    x = _xlib()
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("x_screen_reader: no X display")
    request = os.path.join(folder, "request")
    answer = os.path.join(folder, "screen.ppm")
    while True:
        if os.path.exists(request):
            with open(answer + ".part", "wb") as out:
                out.write(read_screen(x, display))
            os.replace(answer + ".part", answer)
            os.remove(request)
        time.sleep(0.02)


if __name__ == "__main__":
    main()
