"""What the report template generators share: writing their templates into report/.

Standard library only.
"""

import os
import sys

from make_archive_cards import check_within_width, encode


def write_templates(templates):
    """Writes each template of `templates` (name -> template), checked against the page width, as <name>.json
    into the folder named on the command line (default: report/ of the source tree)."""
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                                "report")
    for name, tpl in templates.items():
        check_within_width(name, tpl)
        path = os.path.join(folder, name + ".json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(encode(tpl))
        print(f"wrote {path}")
