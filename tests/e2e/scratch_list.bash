# A level list of the test's own in the scratch KDATA, packed with the data
# pipeline's dat script, and made current through the catalogue and the preferences.
# Sourced after harness.sh by the game-sequence tests (not a test itself:
# only *.sh files are).
#
#   scratch_list NAME "CONTROL TEXT" LEVEL_FILE... [-- ENDING_PICTURE]
#
# packs KDATA/NAME.DAT with CONTROL, LEVEL01 onward and, when a picture is
# given, ENDPAL and END taken from it (an 8-bit palette BMP).

E2E_PACK_DATAFILE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/pack_datafile.sh"

scratch_list() {
    local name=$1 control=$2
    shift 2
    local dir="$E2E_TMP/list-$name" n=0 level
    mkdir -p "$dir"
    printf '%b' "$control" > "$dir/CONTROL.TXT"
    echo "DATA CONTROL.TXT CONTROL" > "$dir/manifest.txt"
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then
            cp "$2" "$dir/END.BMP"
            printf 'PAL END.BMP ENDPAL\nRLE END.BMP END\n' >> "$dir/manifest.txt"
            break
        fi
        n=$((n + 1))
        level=$(printf 'LEVEL%02d' $n)
        cp "$1" "$dir/$level.KGT"
        echo "DATA $level.KGT $level" >> "$dir/manifest.txt"
        shift
    done
    "$E2E_PACK_DATAFILE" "$E2E_WORK/KDATA/$name.DAT" "$dir" || fail "packing $name.DAT"
    printf 'Kegton Classics\r\n%s.DAT\r\n' "$name" > "$E2E_WORK/KDATA/LEVLIST.TXT"
    printf 'levlistnum=1\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
}

# A level file from a shipped one with some of its key lines replaced:
#   level_variant SOURCE DEST 'END4=...' 'START0=...'
level_variant() {
    local source=$1 dest=$2
    shift 2
    cp "$source" "$dest"
    local line key
    for line in "$@"; do
        key=${line%%=*}
        sed -i "s/^$key=.*\r\$/$line\r/" "$dest"
        grep -q "^$line" "$dest" || fail "no $key line in $source"
    done
}

# A high-score file for the list with the given rows ("name score level"),
# closed with the check the game computes: every printable byte times its
# position from 1, on top of a fixed seed, as a signed 32-bit number.
scratch_scores() {
    local name=$1 title=$2
    shift 2
    local body="version=1\r\nlevels=$title\r\n" i=0 row
    for row in "$@"; do
        set -- $row
        body+="entry=$i\r\n$1\r\n$2\r\n$3\r\n"
        i=$((i + 1))
    done
    printf '%b' "$body" > "$E2E_TMP/scores.body"
    local check
    check=$(perl -e 'local $/; my $t = <STDIN>; my $s = 0x4B47; my $i = 0;
        for my $b (unpack("C*", $t)) { $i++; $s += $b * $i if $b >= 32 && $b <= 127; }
        $s &= 0xffffffff; $s -= 4294967296 if $s >= 2147483648; print $s;' < "$E2E_TMP/scores.body")
    { cat "$E2E_TMP/scores.body"; printf 'checksum=%s\r\n' "$check"; } > "$E2E_WORK/KDATA/$name.HIS"
}

# The list TIMEOUT ("Timeout Trials") of one level that is lost after 12
# seconds: the end point allows that long for its first barrel, and the
# start point would release one only after a minute. Its table holds
# negative scores, so that the game's 0 qualifies for the top row.
timeout_list_with_low_scores() {
    local shipped
    shipped="$(dirname "${BASH_SOURCE[0]}")/levels/classic01.kgt"
    level_variant "$shipped" "$E2E_TMP/timeout.kgt" \
        'START0=X3,Y4,F3600,D400,B3,A8,;' 'END4=X3,Y12,F720,D700,B3,A1,;'
    scratch_list TIMEOUT '1 1 Timeout Trials\r\n' "$E2E_TMP/timeout.kgt"
    local rows=() i
    for i in 1 2 3 4 5 6 7 8 9 10; do rows+=("Low$i -${i}00 1"); done
    scratch_scores TIMEOUT 'Timeout Trials' "${rows[@]}"
}
