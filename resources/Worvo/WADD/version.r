# The toolbox's optional additions. It holds only its version until desktop pictures are added.
'vers' -1 {
    numbers 1 0 0x80 0
    country 0
    short "1.0"
    long "1.0, additions"
}
