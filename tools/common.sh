# Shared by ./run, ./test and the tools. Source it; it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# install_packages [extra packages...]: installs what is missing of tools/packages.txt and the extras.
install_packages() {
    local wanted missing=() package sudo=()
    mapfile -t wanted < <(grep -v '^#' tools/packages.txt)
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "This is not Debian, so nothing is installed for you. Vantelo needs the equivalents of:" >&2
        echo "  ${wanted[*]} $*" >&2
        return
    fi
    for package in "${wanted[@]}" "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Vantelo needs these packages, which are not installed: ${missing[*]}" >&2
            echo "There is no sudo here to install them with. Ask whoever is root on this machine to run:" >&2
            echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build FOLDER TARGET [configure options...]. $JOBS limits the compilers that run at once.
build() {
    local folder=$1 target=$2
    shift 2
    [[ -f $folder/build.ninja ]] || cmake -S . -B "$folder" -G Ninja --log-level=WARNING "$@"
    cmake --build "$folder" --target "$target" --parallel "${JOBS:-$(nproc)}"
}
