# Turns the FIGURE lines of the benchmarks into one Markdown table and the closing count.
# Fields: FIGURE, what, ours, unit, reference, reference-what, target (see bench/README.md).
function show(v, unit) {
    if (v == "-") return "—"
    return sprintf(v < 10 ? "%.2f %s" : "%.0f %s", v, unit)
}
BEGIN {
    print "| what | ours | reference | ratio | target | holds |"
    print "|---|---|---|---|---|---|"
}
$1 == "FIGURE" {
    what = $2; ours = $3; unit = $4; ref = $5; refwhat = $6; target = $7
    if (ours != "-") ours += 0
    if (ref != "-") ref += 0
    reference = (ref == "-") ? "—" : show(ref, unit) " (" refwhat ")"
    ratio = "—"
    if (ours != "-" && ref != "-" && ours > 0 && ref > 0)
        ratio = (target ~ /^faster/) ? sprintf("%.1f× faster", ref / ours) : sprintf("%.2f×", ours / ref)
    holds = ""; shown = "—"
    if (target ~ /^x<=/) {
        limit = substr(target, 4) + 0; shown = "≤ " limit " × reference"
        ok = (ours != "-" && ref != "-" && ours <= limit * ref)
    } else if (target ~ /^faster>=/) {
        limit = substr(target, 9) + 0; shown = "≥ " limit " × faster"
        ok = (ours != "-" && ref != "-" && ours > 0 && ref >= limit * ours)
    } else if (target ~ /^<=/) {
        limit = substr(target, 3) + 0; shown = "≤ " show(limit, unit)
        ok = (ours != "-" && ours <= limit)
    } else if (target ~ /^</) {
        limit = substr(target, 2) + 0; shown = "< " show(limit, unit)
        ok = (ours != "-" && ours < limit)
    } else {
        ok = -1
    }
    if (ok == 1) { holds = "yes"; held++; counted++ }
    else if (ok == 0) { holds = "**missing**"; counted++ }
    printf "| %s | %s | %s | %s | %s | %s |\n", what, show(ours, unit), reference, ratio, shown, holds
}
END {
    print ""
    printf "bench: %d of %d targets hold\n", held, counted
}
