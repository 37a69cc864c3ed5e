"""What the tests' AT-SPI readers share: waiting for a probe, and finding the program on the
accessibility bus by its process."""
import sys
import time

import pyatspi


class Waiter:
    """Waits of at most Limit seconds, polling every Step; a failure is told under Who's name."""

    def __init__(self, who, limit, step):
        self.who = who
        self.limit = limit
        self.step = step

    def fail(self, message):
        print("%s: %s" % (self.who, message), file=sys.stderr)
        sys.exit(1)

    def wait_for(self, what, probe):
        """Polls probe until it gives something other than None."""
        deadline = time.monotonic() + self.limit
        last = None
        while time.monotonic() < deadline:
            try:
                found = probe()
            except Exception as error:  # the tree changes while it is read
                found = None
                last = error
            if found is not None:
                return found
            time.sleep(self.step)
        self.fail("timed out waiting for %s%s" % (what, " (%s)" % last if last else ""))

    def application(self, pid):
        def probe():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        return self.wait_for("the program on the accessibility bus", probe)
