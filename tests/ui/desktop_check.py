#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as a screen reader and a keyboard user meet it, on a real X display with a
window manager: what the accessibility bus exposes (a field's text whole in one attribute run),
what Enter does on each kind of control and in a field, what a reader is told after a pass, a
copy, a save and a failure, that a zoom is described, and the chart's keys (Ctrl with plus,
minus, the arrows and 0) from a button and from a field.

Run by desktop_x11.sh, with the program already started; keys and clicks go through xdotool.
Usage: desktop_check.py WORKDIR (where the program writes its pictures)
"""

import ctypes
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Квадратные уравнения с графиком"
EMPTY_CHART = "Точек нет, масштаб автоматический"
DEFAULT_CHART = "7 точек, x от \u22124 до 2, вершина в точке x = \u22121, y = 4"
EQUATION = "Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0"
OUTCOME = (EQUATION + ". Ветви параболы направлены вниз. Вершина в точке x = \u22121, y = 4. "
           "Нули функции x = \u22123 и x = 1.")

announced = []


def facts(chart):
    """What the chart's description says of the chart and its view, without the sentence of its
    shape that follows."""
    return chart.description.split(". ", 1)[0]


# Under an emulator the program is slower; desktop_x11.sh passes CTest's factor on.
TIMEOUT_SCALE = int(os.environ.get("VIZOZEDA_TIMEOUT_SCALE", "1"))


def fail(message):
    print("desktop_check: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    """Handles the bus events that have come in. The program sends its events and its answers
    in order: after an answer from it, a pump sees every event it sent before answering."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, timeout=10.0):
    end = time.time() + timeout * TIMEOUT_SCALE
    while time.time() < end:
        pump()
        try:
            value = condition()
        except Exception:  # objects come and go while windows open and close
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)
    pump()


def on_event(event):
    if event.type.startswith("object:announcement"):
        announced.append(str(event.any_data))
    elif (event.type.startswith("object:state-changed:showing") and event.detail1
          and event.source.getRole() == pyatspi.ROLE_NOTIFICATION):
        announced.append(event.source.name)


def app_window(name, role):
    """The program's shown window of that name and role."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Vizozeda":
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if (w is not None and w.name == name and w.getRole() == role
                    and w.getState().contains(pyatspi.STATE_SHOWING)):
                return w
    return None


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def find(parent, role, name=None):
    for c in children(parent):
        if c.getRole() == role and (name is None or c.name == name):
            return c
    return None


def text(obj):
    return obj.queryText().getText(0, -1)


def focused(frame):
    for c in children(frame):
        if c.getState().contains(pyatspi.STATE_FOCUSED):
            return c
    return None


def expect_focus(frame, role, name):
    c = wait_for("focus on " + name,
                 lambda: (lambda f: f if f and f.getRole() == role and f.name == name else None)(
                     focused(frame)))
    return c


def main():
    workdir = sys.argv[1]
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing",
                                           "object:announcement")
    pump()
    open(os.path.join(workdir, "listening"), "w").close()

    frame = wait_for("the main window as a frame",
                     lambda: app_window(TITLE, pyatspi.ROLE_FRAME), timeout=60)

    # The tree: controls only, the chart named and described, the equation line one text.
    kids = children(frame)
    unnamed = [c.getRoleName() for c in kids
               if not c.name and c.getRole() != pyatspi.ROLE_NOTIFICATION]
    if unnamed:
        fail("unnamed objects in the window: %s" % unnamed)
    chart = find(frame, pyatspi.ROLE_CHART)
    if not chart:
        fail("no chart")
    if chart.description != EMPTY_CHART:
        fail("chart described as %r before any pass" % chart.description)
    # Flat review reads names: the chart's carries its description.
    if chart.name != "График, " + EMPTY_CHART:
        fail("chart named %r" % chart.name)
    labels = [c.name for c in kids if c.getRole() == pyatspi.ROLE_LABEL]
    for fragment in ("X", "2"):
        if fragment in labels:
            fail("the equation line still shows its fragment %r: %s" % (fragment, labels))
    if "Уравнение пока не задано" not in labels:
        fail("no equation line among the labels: %s" % labels)

    # A field gives its text whole: one attribute run over all of it, whatever the offset.
    field = find(frame, pyatspi.ROLE_TEXT, "Коэффициент А")
    value = text(field)
    runs = {tuple(field.queryText().getAttributeRun(k, False)[1:]) for k in range(len(value) + 1)}
    if runs != {(0, len(value))}:
        fail("the field holding %r gives the attribute runs %s" % (value, sorted(runs)))

    start = expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Пуск")
    root1 = find(frame, pyatspi.ROLE_TEXT, "Нули функции, первый")

    # Enter on the focused Start: the pass runs, the reader is told, the focus stays.
    key("Return")
    wait_for("the roots after Enter on Пуск", lambda: text(root1) == "1; 0")
    wait_for("the chart's new description",
             lambda: facts(chart) == DEFAULT_CHART + ", масштаб автоматический")
    wait_for("the equation line as one sentence", lambda: find(frame, pyatspi.ROLE_LABEL, EQUATION))
    wait_for("the outcome told", lambda: announced)
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Пуск")
    # The keys are taken in the order sent: once the focus has moved on, whatever Enter made
    # the program tell has come in.
    key("Tab")
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Сохранить график")
    pump()
    if announced != [OUTCOME]:
        fail("told %r after one pass" % announced)

    # Copy is told.
    key("ctrl+c")
    wait_for("the copy told", lambda: announced[-1] == "Скопированы график и результаты.")

    # Keypad Enter on Save chart: Grafic1.wmf, as one pass has been made.
    key("KP_Enter")
    wait_for("Grafic1.wmf", lambda: os.path.exists(os.path.join(workdir, "Grafic1.wmf")))
    saved = ("График сохранён в файл Grafic1.wmf в папке "
             + os.path.basename(os.path.realpath(workdir)) + ".")
    wait_for("the save told", lambda: announced[-1] == saved)
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Сохранить график")

    # Through the fields to About; keypad Enter opens the box, Enter closes it with OK.
    for name in ("Коэффициент А", "Коэффициент В", "Коэффициент С", "Максимальное значение X",
                 "Минимальное значение X"):
        key("Tab")
        expect_focus(frame, pyatspi.ROLE_TEXT, name)
    key("Tab")
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "О программе")
    key("KP_Enter")
    box = wait_for("the About box", lambda: app_window("О программе", pyatspi.ROLE_DIALOG))
    pictures = []

    def walk(obj):
        for c in children(obj):
            if c.getRole() == pyatspi.ROLE_IMAGE:
                pictures.append(c.name)
            walk(c)
    walk(box)
    if not pictures or not all(pictures):
        fail("the About box's picture has no name: %r" % pictures)
    labels = []

    def walk_labels(obj):
        for c in children(obj):
            if c.getRole() == pyatspi.ROLE_LABEL:
                labels.append(c.name)
            walk_labels(c)
    walk_labels(box)
    if "Vizozeda квадратных уравнений, Версия 1" not in labels:
        fail("the About box's name does not carry its version: %r" % labels)
    wait_for("the About box active",
             lambda: box.getState().contains(pyatspi.STATE_ACTIVE))
    key("Return")
    wait_for("the About box to close",
             lambda: not app_window("О программе", pyatspi.ROLE_DIALOG))
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "О программе")

    # Enter in a field solves, told once, and the focus stays there.
    key("Tab", "Tab", "Tab", "Tab")
    field = expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")

    def enter_in_field(value, sentence):
        key("ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "50", "--", value], check=True)
        wait_for("the typed coefficient", lambda: text(field) == value)
        told = len(announced)
        key("Return")
        wait_for("the pass told", lambda: len(announced) > told)
        # Tab and back: once the focus has moved, whatever Enter made the program tell is in.
        key("Tab")
        expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент В")
        pump()
        if announced[told:] != [sentence]:
            fail("told %r after Enter in a field" % announced[told:])
        key("shift+Tab")
        expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")
    enter_in_field("1", "Уравнение 1 x в квадрате минус 2 x плюс 3 равно 0. Ветви параболы "
                        "направлены вверх. Вершина в точке x = 1, y = 2. Нулей нет.")
    if text(root1) != "Нулей нет!":
        fail("Enter in a field did not solve: the first root is %r" % text(root1))

    # A failure: the report names the field and says what to type, beside the box's own text.
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "50", "abc"], check=True)
    wait_for("the typed text", lambda: text(field) == "abc")
    key("Return")
    report = wait_for("the error report", lambda: app_window("Vizozeda", pyatspi.ROLE_ALERT)
                      or app_window("Vizozeda", pyatspi.ROLE_DIALOG))
    # The example is written with the locale's separator.
    wanted = "Коэффициент А. Нужно число, например 2%s5. Сейчас введено abc."
    if report.description not in (wanted % ",", wanted % "."):
        fail("the error report tells %r" % report.description)
    wait_for("the report active", lambda: report.getState().contains(pyatspi.STATE_ACTIVE))
    key("Return")
    wait_for("the report to close", lambda: not app_window("Vizozeda", pyatspi.ROLE_ALERT)
             and not app_window("Vizozeda", pyatspi.ROLE_DIALOG))
    expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")
    enter_in_field("-1", OUTCOME)

    # A zoom dragged on the chart is described, and so is its undo.
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"],
                            check=True, capture_output=True, text=True).stdout.split()[0]

    def drag(x0, y0, x1, y1):
        # Each step waits until the pointer is there, so the program sees a drag. A move with
        # --sync to where the pointer already is waits 15 s for a motion that never comes (a
        # drag may start where the last one ended): the pointer goes one pixel aside first.
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x0 + 1), str(y0),
                        "mousemove", "--sync", "--window", window, str(x0), str(y0),
                        "mousedown", "1"], check=True)
        for i in range(1, 6):
            subprocess.run(["xdotool", "mousemove", "--sync", "--window", window,
                            str(x0 + (x1 - x0) * i // 5), str(y0 + (y1 - y0) * i // 5)],
                           check=True)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        pump()
    drag(150, 60, 350, 170)
    wait_for("the zoom described", lambda: ", масштаб изменён, x от " in chart.description)
    drag(350, 170, 150, 60)
    wait_for("the undo described",
             lambda: facts(chart) == DEFAULT_CHART + ", масштаб автоматический")
    check_keys(frame, chart, drag)
    print("desktop_check: passed")


def keycode(keysym):
    """The keycode of the key that types `keysym`, for xdotool to press as a keyboard does. Given
    a keysym, xdotool also holds the modifiers that the first entry of the key's type lists for
    that level, and newer keymaps list Alt for the keypad's first level: ctrl+KP_Add came as
    Ctrl+Alt+KP_Add, which the X server takes for a video mode switch."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display to read its keymap")
    try:
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym.encode()))
    finally:
        x11.XCloseDisplay(display)
    if not code:
        fail("no key types " + keysym)
    return str(code)


def check_keys(frame, chart, drag):
    """The chart's keys, through the real keyboard, from a field and from a button: the axes
    after each key, read in the chart's description, and what a reader is told."""
    automatic = DEFAULT_CHART + ", масштаб автоматический"

    def numbers(text):  # the window writes numbers with its locale's separator
        return re.sub(r"(\d),(\d)", r"\1.\2", text)

    def press(keys, ranges):
        told = len(announced)
        key(keys)
        if ranges:
            wait_for(keys + " described",
                     lambda: numbers(facts(chart))
                     == DEFAULT_CHART + ", масштаб изменён, " + ranges)
            sentence = "Масштаб изменён, " + ranges + "."
        else:
            wait_for(keys + " described", lambda: facts(chart) == automatic)
            sentence = "Масштаб автоматический, x от \u22124 до 2, y от \u22125 до 4."
        wait_for(keys + " told", lambda: len(announced) > told)
        # Asked after the key has been handled: what it made the program tell is in by then.
        name = chart.name
        pump()
        if [numbers(a) for a in announced[told:]] != [sentence]:
            fail("told %r after %s" % (announced[told:], keys))
        if name != "График, " + chart.description:
            fail("chart named %r after %s" % (name, keys))

    # In a field Ctrl+Left and Ctrl+Right move by words; the other keys reach the chart.
    expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")
    told = len(announced)
    key("ctrl+Left")
    key("ctrl+Right")
    key("Tab")
    expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент В")
    pump()
    if facts(chart) != automatic or len(announced) != told:
        fail("Ctrl+Left or Ctrl+Right in a field moved the chart")
    key("shift+Tab")
    expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")
    press("ctrl+plus", "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75")
    press("ctrl+0", None)
    press("ctrl+Up", "x от \u22124 до 2, y от \u22124.1 до 4.9")
    press("ctrl+0", None)
    expect_focus(frame, pyatspi.ROLE_TEXT, "Коэффициент А")

    # From a button every key works, and the focus stays there.
    key("shift+Tab")
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Сохранить график")
    for keys, ranges in (("ctrl+plus", "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75"),
                         ("ctrl+equal", "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75"),
                         ("ctrl+" + keycode("KP_Add"), "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75"),
                         ("ctrl+minus", "x от \u22127 до 5, y от \u22129.5 до 8.5"),
                         ("ctrl+" + keycode("KP_Subtract"), "x от \u22127 до 5, y от \u22129.5 до 8.5"),
                         ("ctrl+Right", "x от \u22123.4 до 2.6, y от \u22125 до 4"),
                         ("ctrl+Left", "x от \u22124.6 до 1.4, y от \u22125 до 4"),
                         ("ctrl+Up", "x от \u22124 до 2, y от \u22124.1 до 4.9"),
                         ("ctrl+Down", "x от \u22124 до 2, y от \u22125.9 до 3.1")):
        press(keys, ranges)
        press("ctrl+0", None)
    # Two keys in a row add up; Ctrl+0 also undoes a zoom dragged with the mouse.
    press("ctrl+plus", "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75")
    press("ctrl+Right", "x от \u22122.2 до 0.8, y от \u22122.75 до 1.75")
    press("ctrl+0", None)
    drag(150, 60, 350, 170)
    wait_for("the dragged zoom described", lambda: ", масштаб изменён, " in chart.description)
    press("ctrl+0", None)
    expect_focus(frame, pyatspi.ROLE_PUSH_BUTTON, "Сохранить график")


if __name__ == "__main__":
    main()
