# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the web scripts: where the web build lives and how Debian's emscripten runs.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web_tree=${STARWRAP_WEB_TREE:-$root/build-web}
# The libraries built from Debian's sources; a folder outside the clone may be named so
# that several clones on one machine share them.
web_libs=${STARWRAP_WEB_LIBS:-$web_tree/deps}
jobs=${STARWRAP_JOBS:-2}
# Debian's emscripten finds its JavaScript parser among Debian's node modules, which a node
# from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# A shared compiler cache makes a rebuild on the same machine cheap.
launcher=$(command -v ccache || true)
