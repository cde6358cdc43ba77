#!/usr/bin/env bash
# Installs the build into a temporary prefix (install) or builds the Debian
# package and unpacks it (deb), then checks what a desktop needs is there and
# that the installed programs run, their manual pages render and name every
# command and option the programs know, and the documentation is there. The
# package goes through lintian when it is installed.
#   check_installed.sh install|deb BUILD_DIR VERSION APP_ID DEBIAN_REVISION
set -euo pipefail
mode=$1 build=$2 version=$3 id=$4 revision=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Every program, and nothing else, in bin; the data under share.
programs=(zendrik zendrik-cli zendrik-server)
data=(
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    "share/icons/hicolor/48x48/apps/$id.png"
    share/man/man6/zendrik.6.gz
    share/man/man6/zendrik-cli.6.gz
    share/man/man1/zendrik-server.1.gz
    share/doc/zendrik/README
    share/doc/zendrik/copyright
    share/doc/zendrik/changelog.Debian.gz
    share/lintian/overrides/zendrik
)

# The words of a manual page as man shows it, on lines too long to wrap.
page_text() {
    MANWIDTH=1000 man -l "$1" 2>/dev/null | col -b
}

# Every command of TOOL's table and every option of every command (from their
# --help) must appear in PAGE, and the page must render without a warning.
check_man_page() { # PREFIX TOOL PAGE
    local prefix=$1 tool=$2 page="$1/$3"
    local warnings
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $3 exits with $?"
    [ -z "$warnings" ] || fail "man -l $3 warns: $warnings"
    local text
    text=$(page_text "$page")
    local commands=("")
    if [ "$tool" != zendrik ]; then
        mapfile -t -O 1 commands < <("$prefix/bin/$tool" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\)\t.*/\1/p')
        [ ${#commands[@]} -gt 1 ] || fail "$tool --help lists no command"
    fi
    local command option
    for command in "${commands[@]}"; do
        if [ -n "$command" ]; then
            grep -q -- "$tool $command" <<<"$text" || fail "$3 does not describe '$tool $command'"
        fi
        # shellcheck disable=SC2086 # an empty command is no word
        for option in $("$prefix/bin/$tool" $command --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
            grep -q -- "$option" <<<"$text" || fail "$3 lacks $option of '$tool $command'"
        done
    done
}

check_tree() { # PREFIX: the directory holding bin/ and share/
    local prefix=$1
    [ "$(ls "$prefix/bin" | sort | tr '\n' ' ')" = "$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')" ] \
        || fail "bin holds $(ls "$prefix/bin" | tr '\n' ' ')"
    for program in "${programs[@]}"; do
        [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
    done
    for file in "${data[@]}"; do
        [ -s "$prefix/$file" ] || fail "$file missing"
    done
    local out
    local tool
    for tool in zendrik zendrik-cli zendrik-server; do
        # Without a display: the desktop program answers before Qt starts.
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$tool" --version) \
            || fail "$tool --version exits with $?"
        [ "$out" = "$tool $version" ] || fail "$tool --version printed '$out'"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zendrik" --help | grep -q "^Usage: zendrik" \
        || fail "zendrik --help shows no usage"
    check_man_page "$prefix" zendrik share/man/man6/zendrik.6.gz
    check_man_page "$prefix" zendrik-cli share/man/man6/zendrik-cli.6.gz
    check_man_page "$prefix" zendrik-server share/man/man1/zendrik-server.1.gz

    local doc="$prefix/share/doc/zendrik"
    head -1 "$doc/copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        || fail "the copyright file is not machine-readable"
    zcat "$doc/changelog.Debian.gz" | head -1 | grep -q "^zendrik ($version-$revision) " \
        || fail "the newest changelog entry is not $version-$revision"

    local entry="$prefix/share/applications/$id.desktop"
    [ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the desktop entry names another icon"
    [ -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" ] || fail "Exec= names no installed program"
    file "$prefix/share/icons/hicolor/48x48/apps/$id.png" | grep -q "PNG image data, 48 x 48" \
        || fail "the PNG icon is not 48 x 48"
    # The newest release in the store metadata is the version being built.
    local release
    release=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$id.metainfo.xml" | head -1 | cut -d'"' -f2)
    [ "$release" = "$version" ] || fail "newest release in the metainfo is '$release', not $version"
}

case "$mode" in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    check_tree "$work/prefix"
    ;;
deb)
    # Two packages: the desktop program with zendrik-cli, and the server.
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
    debs=("$work"/out/*.deb)
    [ ${#debs[@]} -eq 2 ] || { echo "FAIL: cpack made ${#debs[@]} packages" >&2; exit 1; }
    desktop="$work/out/zendrik_${version}-${revision}_amd64.deb"
    server="$work/out/zendrik-server_${version}-${revision}_amd64.deb"
    for deb in "$desktop" "$server"; do
        [ -f "$deb" ] || { echo "FAIL: no $(basename "$deb")" >&2; exit 1; }
    done
    check_package() { # DEB NAME "DEPENDS..." "RECOMMENDS..." "FILES UNDER /usr..."
        local deb=$1 name=$2 dependency recommended file info contents outside
        info=$(dpkg-deb --info "$deb")
        echo "$info"
        grep -q "^ Package: $name$" <<<"$info" || fail "$name: package name"
        grep -q "^ Version: $version-$revision$" <<<"$info" || fail "$name: package version"
        # Computed by dpkg-shlibdeps from the programs' libraries, and the
        # plugins and fonts it cannot see.
        for dependency in $3; do
            grep -q "^ Depends: .*\b$dependency\b" <<<"$info" || fail "$name: Depends lacks $dependency"
        done
        for recommended in $4; do
            grep -q "^ Recommends: .*\b$recommended\b" <<<"$info" || fail "$name: Recommends lacks $recommended"
        done
        contents=$(dpkg-deb --contents "$deb")
        for file in $5; do
            grep -q " \./usr/$file$" <<<"$contents" || fail "$name lacks /usr/$file"
        done
        outside=$(awk '{print $NF}' <<<"$contents" | grep -v '^\./$' | grep -v '^\./usr/' || true)
        [ -z "$outside" ] || fail "$name: files outside /usr: $outside"
        dpkg-deb -x "$deb" "$work/root"
    }
    check_package "$desktop" zendrik "libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6" \
        "qt6-translations-l10n qt6-wayland xdg-utils zendrik-server" \
        "bin/zendrik bin/zendrik-cli ${data[*]/share\/man\/man1\/zendrik-server.1.gz/}"
    check_package "$server" zendrik-server "libc6 libqt6core6 libqt6sql6 libqt6sql6-sqlite fonts-dejavu-core" "" \
        "bin/zendrik-server lib/systemd/system/zendrik-server.service share/man/man1/zendrik-server.1.gz share/doc/zendrik-server/copyright"
    # Each program in one package only.
    dpkg-deb --contents "$desktop" | grep -q "zendrik-server" && fail "the desktop package holds server files"
    dpkg-deb --contents "$server" | grep -q "bin/zendrik\(-cli\)\?$" && fail "the server package holds the program"
    # The server's postinst reloads systemd and never enables or starts the unit.
    dpkg-deb -e "$server" "$work/control"
    grep -Eq "systemctl .*(enable|start)|deb-systemd-invoke" "$work/control/postinst" \
        && fail "the server's postinst enables or starts its unit"
    check_tree "$work/root/usr"
    # Errors fail the check; every warning left is explained in the
    # package's lintian overrides.
    if command -v lintian >/dev/null; then
        lintian --fail-on error,warning --display-info "$desktop" "$server" || fail "lintian"
    else
        echo "lintian is not installed: the package was not checked by it"
    fi
    ;;
*)
    echo "usage: check_installed.sh install|deb BUILD_DIR VERSION APP_ID DEBIAN_REVISION" >&2
    exit 2
    ;;
esac
[ $failures -eq 0 ]
