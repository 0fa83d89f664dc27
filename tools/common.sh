# Shared by ./run, ./test and the tools. Source it; it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# missing_packages PACKAGE...: prints those of them that are not installed, one a line.
missing_packages() {
    local package
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || echo "$package"
    done
}

# install_packages [extra packages...]: installs what is missing of tools/packages.txt and the extras. Tools started
# side by side install one at a time: each waits for the one installing, then installs what is still missing.
install_packages() {
    local wanted missing=() sudo=() lock
    mapfile -t wanted < <(grep -v '^#' tools/packages.txt)
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This is not Debian, so nothing is installed for you. Vantelo needs the equivalents of:" >&2
        echo "  ${wanted[*]} $*" >&2
        return
    fi
    mapfile -t missing < <(missing_packages "${wanted[@]}" "$@")
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        local why=""
        if ! command -v sudo >/dev/null; then
            why="There is no sudo here to install them with."
        # Without a terminal, sudo could not ask for the password; with one, it asks here, and tells whether this
        # user may use it at all.
        elif ! sudo -n true 2>/dev/null && ! { (: </dev/tty) 2>/dev/null && sudo -v 2>/dev/null; }; then
            why="This user may not install them with sudo."
        fi
        if [[ -n $why ]]; then
            echo "Vantelo needs these packages, which are not installed: ${missing[*]}" >&2
            echo "$why Ask whoever is root on this machine to run:" >&2
            echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    mkdir -p build
    exec {lock}>build/.packages.lock
    if ! flock --nonblock "$lock"; then
        echo "Waiting for the packages being installed..." >&2
        flock "$lock"
    fi
    mapfile -t missing < <(missing_packages "${missing[@]}")
    if ! ((${#missing[@]})); then
        exec {lock}>&-
        return 0
    fi
    echo "Installing: ${missing[*]}"
    # Another clone's tools, or the system's own updates, may hold the package manager: it waits for them too.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}"
    exec {lock}>&-
}

# build FOLDER TARGET [configure options...]. $JOBS limits the compilers that run at once. One build at a time in a
# folder: a tool started beside another that builds there waits for it, and then builds what is left.
build() {
    local folder=$1 target=$2 lock
    shift 2
    mkdir -p "$folder"
    exec {lock}>"$folder/.build.lock"
    if ! flock --nonblock "$lock"; then
        echo "Waiting for the build under way in $folder..." >&2
        flock "$lock"
    fi
    [[ -f $folder/build.ninja ]] || cmake -S . -B "$folder" -G Ninja --log-level=WARNING "$@"
    cmake --build "$folder" --target "$target" --parallel "${JOBS:-$(nproc)}"
    exec {lock}>&-
}
