# Put on Orca's PYTHONPATH by the screen reader test: Orca 43 writes its
# debug log through a buffered file and never flushes it while it runs, so a
# test reading what it said would see nothing until it ends. This flushes
# the log every tenth of a second; nothing else of Orca changes.
import sys
import threading
import time


def _flush_orca_log():
    while True:
        time.sleep(0.1)
        debug = sys.modules.get("orca.debug")
        log = getattr(debug, "debugFile", None) if debug is not None else None
        if log is not None:
            try:
                log.flush()
            except Exception:
                pass


threading.Thread(target=_flush_orca_log, name="flush-orca-log", daemon=True).start()
