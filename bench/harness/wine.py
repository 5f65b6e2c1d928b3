"""Wine for the benchmark: a private prefix and server, and the window kept open between searches."""

import os
import subprocess
import time


def windows_path(path):
    """Wine's Z: drive is the Unix root."""
    return "Z:" + path.replace("/", "\\")


class WineSession:
    """A wineserver for the benchmark's own prefix, so that stopping it cannot kill a test suite
    running at the same time against build/wineprefix."""

    def __init__(self, root, log):
        self.runner = os.path.join(root, "cmake", "wine-run.sh")
        self.env = {"WINEPREFIX": os.path.join(root, "build", "wineprefix-bench")}
        os.environ.update(self.env)
        self.log = log
        self.window = None

    def __enter__(self):
        self.log(f"starting a wineserver for {self.env['WINEPREFIX']}")
        subprocess.run([self.runner, "--start"], check=True)
        return self

    def __exit__(self, *exc):
        self.close_window()
        subprocess.run([self.runner, "--stop"], check=False)

    def argv(self, exe, *args):
        return [self.runner, exe, *args]

    def open_window(self, vantrel_exe, window_timer, log_path):
        """Starts Vantrel.exe and waits until its window is there."""
        self.log("starting Vantrel.exe")
        self.window = subprocess.Popen(self.argv(vantrel_exe), stdin=subprocess.DEVNULL,
                                       stdout=open(log_path, "ab"), stderr=subprocess.STDOUT)
        self.timer = window_timer
        if subprocess.run(self.argv(window_timer, "wait"), check=False).returncode != 0:
            raise SystemExit(f"run.sh: the Vantrel window did not appear (see {log_path})")

    def close_window(self):
        if self.window is None:
            return
        subprocess.run(self.argv(self.timer, "close"), check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        try:
            self.window.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.window.kill()
            self.window.wait()
        self.window = None
        time.sleep(0.5)
