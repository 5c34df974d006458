"""Where the team's shared data (../shared/data: CPP's sentences, the HSK 3.0 lists) is.

The project's own folder comes first: ../shared/data beside it. A clone elsewhere on the same
machine (a clean clone that CI makes, say) finds it beside the checkout it was cloned from,
through its git remote `origin` when that is a local folder. RAVELIN_SHARED_DATA, when set,
names the folder outright.
"""

import os
import subprocess
from pathlib import Path

PROJECT = Path(__file__).resolve().parent.parent


def candidates():
    """The folders that may hold the shared data, in the order they are tried."""
    folders = []
    if os.environ.get("RAVELIN_SHARED_DATA"):
        folders.append(Path(os.environ["RAVELIN_SHARED_DATA"]))
    folders.append(PROJECT.parent / "shared" / "data")
    try:
        origin = subprocess.run(["git", "-C", str(PROJECT), "remote", "get-url", "origin"],
                                capture_output=True, text=True, timeout=10, check=False)
    except (OSError, subprocess.SubprocessError):
        return folders
    url = origin.stdout.strip()
    if origin.returncode == 0 and url.startswith("file://"):
        url = url[len("file://"):]
    if origin.returncode == 0 and url.startswith("/"):
        folders.append(Path(url).resolve().parent / "shared" / "data")
    return folders


def shared_folder(name, marker):
    """The shared folder `name` (cpp-dev, hsk30) that holds `marker`, or where it would be."""
    for folder in candidates():
        if (folder / name / marker).is_file():
            return folder / name
    return PROJECT.parent / "shared" / "data" / name
