# The application's texts in English; texts-fr.r holds the same entries in the other language.
# Entries no built code fetches yet stay empty until the code that shows them comes.

# Messages and labels, by number from 1.
'STR#' 1000 lang us {
    ""  # 1
    ""  # 2
    "The file %s cannot be opened."  # 3
    ""  # 4
    ""  # 5
    ""  # 6
    ""  # 7
    ""  # 8
    ""  # 9
    ""  # 10
    ""  # 11
    ""  # 12
    "The quick brown fox jumps over the lazy dog"  # 13
    "Page "  # 14
    "  "  # 15
    ""  # 16
    ""  # 17
    "Drum Grid…"  # 18
    "Staff Properties…"  # 19
    "Tempo"  # 20
    "Only the first staff makes the pattern: the others are left out."  # 21
    "Other size…"  # 22
    "Style"  # 23
    "Text size (1 to 127):"  # 24
    ""  # 25
    ""  # 26
    "Some hits of the staff \"%s\" do not fall on the new grid and will be moved. Continue?"  # 27
    "The grid of the staff \"%s\" is too fine for this time signature. Use a division of 12?"  # 28
    "The time signature change moved the hits of the drum staves."  # 29
    ""  # 30
    ""  # 31
    ""  # 32
    ""  # 33
    "New name of the staff:"  # 34
    ""  # 35
    ""  # 36
    ""  # 37
    ""  # 38
    "None"  # 39
    "Lyrics"  # 40
    ""  # 41
    "Delete this chord from the dictionary?"  # 42
    ""  # 43
    ""  # 44
    "New name:"  # 45
    ""  # 46
    "New pattern"  # 47
    "Save the score as:"  # 48
    ""  # 49
    ""  # 50
    ""  # 51
    ""  # 52
    ""  # 53
    ""  # 54
    ""  # 55
    ""  # 56
    ""  # 57
    "The lyrics have more measures than the score plays: remove some \"/\"."  # 58
    "Staff %d"  # 59
    "Untitled"  # 60
    ""  # 61
    ""  # 62
    "Name of the new staff:"  # 63
    "This piece has no lyrics staff."  # 64
    ""  # 65
    ""  # 66
    ""  # 67
    "CMF file read"  # 68
    ""  # 69
    ""  # 70
    ""  # 71
    "Reading the score"  # 72
    "File: %s"  # 73
    "Reading staff %d"  # 74
    "Reading the accompaniment tracks"  # 75
    "Reading the instruments"  # 76
    "Reading the chord grid"  # 77
    "Saving the score"  # 78
    "Writing staff %d"  # 79
    "Writing the repeat marks"  # 80
    "Writing the accompaniment tracks"  # 81
    "Writing the instruments"  # 82
    "Writing the chord grid"  # 83
    "Writing the rhythm patterns"  # 84
    "Writing the key and time changes"  # 85
    "Reading the CMF file"  # 86
    "Instruments read"  # 87
    "Writing the CMF file"  # 88
    "A CMF file has 16 channels: the staves from the 17th on share them."  # 89
    "A CMF file plays 16 instruments at most: the others are written but will not all be heard."  # 90
    "Instruments written"  # 91
    "This score is already open. Open it a second time?"  # 92
    "This format cannot be saved: the score will be saved in the standard format."  # 93
    "The save failed: the former file is untouched."  # 94
    ""  # 95
    ""  # 96
    ""  # 97
    "Ties cannot join rests: the selection holds a rest."  # 98
    "Erase the key and time change at this measure?"  # 99
    "File: %s"  # 100
    "Kind: %s"  # 101
    "Playing time: %d min %02d s"  # 102
    "Staves: %d"  # 103
    "  Staff %d: %d events, %d bytes"  # 104
    "    tablature: %d bytes"  # 105
    "Total: %d events, %d bytes"  # 106
    "Instruments: %d, %d bytes"  # 107
    "Accompaniment tracks: %d, %d bytes"  # 108
    "Score: %d bytes"  # 109
    "Free memory: %d bytes"  # 110
    ""  # 111
    ""  # 112
    ""  # 113
    "This instrument is used in the score. Change it anyway?"  # 114
    "The guitar chord dictionary ACCGUIT.DAT cannot be found."  # 115
    ""  # 116
    "Discard every change made to the dictionary?"  # 117
    "The guitar chord dictionary is empty: no diagram can be placed."  # 118
    ""  # 119
    ""  # 120
    "Sign to jump to:"  # 121
    "Sign number:"  # 122
    "Volta no. %d: played the first time, skipped afterwards."  # 123
    ""  # 124
    ""  # 125
    ""  # 126
    ""  # 127
    "Lyrics…"  # 128
    "Frame Texts"  # 129
    "Repeat end no. %d (measure %d) has no start. Continue?"  # 130
    "Jump no. %d (measure %d) has no matching sign. Continue?"  # 131
    "the start: playing begins at this bar."  # 132
    "the end: playing stops at this bar."  # 133
    "a repeat start. "  # 134
    "times"  # 135
    "a repeat end. "  # 136
    "No repeat start answers it: playing stops here."  # 137
    "It jumps to the sign of measure %d after %d pass(es)."  # 138
    "No sign answers it: playing stops here."  # 139
    "a sign. "  # 140
    "The jump of measure %d comes back here after %d pass(es)."  # 141
    "No jump comes back here."  # 142
    "a jump to the sign. "  # 143
    "The passage is played %d times, from measure %d to measure %d."  # 144
    "A badly placed group keeps this repeat from working."  # 145
    "This mark is "  # 146
    "Metronome bell"  # 147
    "Metronome click"  # 148
    ""  # 149
    "a volta end: the music goes on after the group."  # 150
    "Volta no. %d: played on that pass, in place of the ones before."  # 151
    "No repeat end answers it."  # 152
    ""  # 153
    ""  # 154
    ""  # 155
    "Saving the settings album"  # 156
    "Closing the MIDI outputs"  # 157
    ""  # 158
    ""  # 159
    ""  # 160
    ""  # 161
    "Closing the windows"  # 162
    "List of scores to reopen written"  # 163
    "Done"  # 164
    ""  # 165
    ""  # 166
    ""  # 167
    ""  # 168
    ""  # 169
    ""  # 170
    ""  # 171
    ""  # 172
    ""  # 173
    ""  # 174
    ""  # 175
    ""  # 176
    ""  # 177
    ""  # 178
    ""  # 179
    ""  # 180
    ""  # 181
    ""  # 182
    ""  # 183
    ""  # 184
    ""  # 185
    ""  # 186
    ""  # 187
    ""  # 188
    "This score is protected. Password:"  # 189
    ""  # 190
    ""  # 191
    "The staff holds notes, which will be placed on the drum grid. Go on?"  # 192
    "The instrument of the staff \"%s\" cannot be set up."  # 193
    "The driver of the staff \"%s\" cannot be prepared."  # 194
    ""  # 195
    ""  # 196
    ""  # 197
    "%d KB, %d s"  # 198
    ""  # 199
    "Not enough memory for the recording buffer."  # 200
    ""  # 201
    ""  # 202
    ""  # 203
    "Track patterns: %d bytes, %d patterns"  # 204
    ""  # 205
    ""  # 206
    ""  # 207
    ""  # 208
    ""  # 209
    ""  # 210
    "The file could not take its name: the score is in SOS_SAVE.MUS."  # 211
    ""  # 212
    ""  # 213
    "Top %d"  # 214
    "(empty)"  # 215
    "Edit"  # 216
    "Effects"  # 217
    "Selection: %d to %d"  # 218
    "Caret: %d"  # 219
    "Loop: %d to %d (%d)"  # 220
    "No loop"  # 221
    "%d frames"  # 222
    "%d Hz, %d bits"  # 223
    "%d Kb"  # 224
    "The conversion loses quality. Go on?"  # 225
    "Created on %02d/%02d/%d at %02d:%02d:%02d\rSaved %d times\rChanged on %02d/%02d/%d at %02d:%02d:%02d\rEditing time: %d h %02d min %02d s"  # 226
    "Save only the selected part of the sound?"  # 227
    "%d unused instrument(s) deleted."  # 228
    ""  # 229
    ""  # 230
    ""  # 231
    "There is not enough memory for the whole sound. Keep as much of it as fits?"  # 232
    "The sound data in this file is incomplete. Load what it holds?"  # 233
    "The screen shows fewer than 256 colours: scores may not look right. Go on anyway?"  # 234
    "Write the hardware report Carte.log in the settings folder?"  # 235
    ""  # 236
    ""  # 237
    ""  # 238
    ""  # 239
    ""  # 240
    ""  # 241
    ""  # 242
    ""  # 243
    ""  # 244
    ""  # 245
    "Untitled"  # 246
    ""  # 247
    ""  # 248
    ""  # 249
    ""  # 250
    ""  # 251
    ""  # 252
    ""  # 253
    ""  # 254
    ""  # 255
    "Embed the digital samples in the score?"  # 256
    "None"  # 257
    "Digital"  # 258
    "Bring every measure back to its normal width?"  # 259
    ""  # 260
    "This score comes from a newer version of the program."  # 261
    "centimetres"  # 262
    "inches"  # 263
    "A score holds at most %d measures: only %d measures were inserted."  # 264
    "Delete this staff and everything on it?"  # 265
    "The staff holds notes, which a text staff does not show. Go on?"  # 266
    ""  # 267
    "Save the audio render as:"  # 268
    "Render stopped: the file holds the music up to the stop."  # 269
    ""  # 270
    ""  # 271
    ""  # 272
    ""  # 273
    ""  # 274
    "This file is of no known format."  # 275
    "The end of the file is damaged. Open the score anyway?"  # 276
    ""  # 277
    ""  # 278
    "The lyrics are too long: their end is not shown."  # 279
    "The folder of this score cannot be found."  # 280
    ""  # 281
    "The top key must lie between 0 and 127."  # 282
    "The root key must lie between 0 and 127."  # 283
    "The recorded sound cannot be edited: not enough memory."  # 284
    "The wave output accepts none of the formats."  # 285
    "The accompaniment tracks of this score will be saved. Go on?"  # 286
    "Open a score"  # 287
    "Choose a %s file (*.%s)"  # 288
    "The help file could not be opened."  # 289
    "Wrong password."  # 290
    "Name of the instrument:"  # 291
    "The instrument needs a name."  # 292
    "Another instrument already has this name."  # 293
    "This score uses outputs this computer does not have. Replace them?"  # 294
    "Instrument of "  # 295
    "Keep the changes made to this instrument?"  # 296
    "The instrument's own samples will be lost. Go on?"  # 297
    "Create a new instrument?"  # 298
    "Choose the instruments, then click Assign."  # 299
    "Bad input."  # 300
}

# The Undo item, by the edit's code; 70 offers to redo.
'STR#' 1002 lang us {
    "Can't Undo"  # 1
    "Undo Insert Note"  # 2
    "Undo Erase Note"  # 3
    "Undo Cut"  # 4
    "Undo Paste"  # 5
    "Undo Clear"  # 6
    "Undo Transpose +1"  # 7
    "Undo Transpose -1"  # 8
    "Undo"  # 9
    "Undo Transpose +12"  # 10
    "Undo Transpose -12"  # 11
    "Undo Add Repeat Mark"  # 12
    "Undo Erase Repeat Mark"  # 13
    "Undo"  # 14
    "Undo"  # 15
    "Undo"  # 16
    "Undo Join Ties"  # 17
    "Undo"  # 18
    "Undo Velocities"  # 19
    "Undo"  # 20
    "Undo Key/Time Change"  # 21
    "Undo Move Repeat Mark"  # 22
    "Undo Move Note"  # 23
    "Undo"  # 24
    "Undo Durations"  # 25
    "Undo Toggle Ties"  # 26
    "Undo"  # 27
    "Undo"  # 28
    "Undo Insert Measures"  # 29
    "Undo"  # 30
    "Undo Note Properties"  # 31
    "Undo New Staff"  # 32
    "Undo Delete Empty Staves"  # 33
    "Undo Output Assignment"  # 34
    "Undo Paste Merged"  # 35
    "Undo Legato"  # 36
    "Undo Tempo"  # 37
    "Undo Text"  # 38
    "Undo Erase Text"  # 39
    "Undo"  # 40
    "Undo"  # 41
    "Undo Delete Instruments"  # 42
    "Undo"  # 43
    "Undo"  # 44
    "Undo"  # 45
    "Undo"  # 46
    "Undo"  # 47
    "Undo Erase Key/Time Change"  # 48
    "Undo"  # 49
    "Undo"  # 50
    "Undo"  # 51
    "Undo"  # 52
    "Undo Delete Measures"  # 53
    "Undo"  # 54
    "Undo"  # 55
    "Undo"  # 56
    "Undo"  # 57
    "Undo"  # 58
    "Undo Staff Name"  # 59
    "Undo"  # 60
    "Undo Quantize"  # 61
    "Undo"  # 62
    "Undo"  # 63
    "Undo"  # 64
    "Undo"  # 65
    "Undo Staff Kind"  # 66
    "Undo"  # 67
    "Undo Fit Rests"  # 68
    "Undo Embed Samples"  # 69
    "Redo"  # 70
    "Undo Measure Widths"  # 71
    "Undo Colour"  # 72
    "Undo Resize"  # 73
    "Undo Move"  # 74
    "Undo"  # 75
    "Undo Erase Object"  # 76
    "Undo Edit Picture"  # 77
    "Undo"  # 78
    "Undo Staff Spacing"  # 79
    "Undo Delete Staff"  # 80
    "Undo Lyrics"  # 81
    "Undo Tablature"  # 82
}

# Drum names of the standard kit, notes 27 to 87.
'STR#' 1010 lang us {
    "High Q"  # note 27
    "Slap"  # note 28
    "Scratch Push"  # note 29
    "Scratch Pull"  # note 30
    "Sticks"  # note 31
    "Square Click"  # note 32
    "Metronome Click"  # note 33
    "Metronome Bell"  # note 34
    "Acoustic Bass Drum"  # note 35
    "Bass Drum 1"  # note 36
    "Side Stick"  # note 37
    "Acoustic Snare"  # note 38
    "Hand Clap"  # note 39
    "Electric Snare"  # note 40
    "Low Floor Tom"  # note 41
    "Closed Hi-Hat"  # note 42
    "High Floor Tom"  # note 43
    "Pedal Hi-Hat"  # note 44
    "Low Tom"  # note 45
    "Open Hi-Hat"  # note 46
    "Low-Mid Tom"  # note 47
    "Hi-Mid Tom"  # note 48
    "Crash Cymbal 1"  # note 49
    "High Tom"  # note 50
    "Ride Cymbal 1"  # note 51
    "Chinese Cymbal"  # note 52
    "Ride Bell"  # note 53
    "Tambourine"  # note 54
    "Splash Cymbal"  # note 55
    "Cowbell"  # note 56
    "Crash Cymbal 2"  # note 57
    "Vibraslap"  # note 58
    "Ride Cymbal 2"  # note 59
    "Hi Bongo"  # note 60
    "Low Bongo"  # note 61
    "Mute Hi Conga"  # note 62
    "Open Hi Conga"  # note 63
    "Low Conga"  # note 64
    "High Timbale"  # note 65
    "Low Timbale"  # note 66
    "High Agogo"  # note 67
    "Low Agogo"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Short Whistle"  # note 71
    "Long Whistle"  # note 72
    "Short Guiro"  # note 73
    "Long Guiro"  # note 74
    "Claves"  # note 75
    "Hi Wood Block"  # note 76
    "Low Wood Block"  # note 77
    "Mute Cuica"  # note 78
    "Open Cuica"  # note 79
    "Mute Triangle"  # note 80
    "Open Triangle"  # note 81
    "Shaker"  # note 82
    "Jingle Bell"  # note 83
    "Belltree"  # note 84
    "Castanets"  # note 85
    "Mute Surdo"  # note 86
    "Open Surdo"  # note 87
}

# Drum names of the brush kit, notes 27 to 87.
'STR#' 1011 lang us {
    "High Q"  # note 27
    "Slap"  # note 28
    "Scratch Push"  # note 29
    "Scratch Pull"  # note 30
    "Sticks"  # note 31
    "Square Click"  # note 32
    "Metronome Click"  # note 33
    "Metronome Bell"  # note 34
    "Acoustic Bass Drum"  # note 35
    "Bass Drum 1"  # note 36
    "Side Stick"  # note 37
    "Brush Tap"  # note 38
    "Brush Slap"  # note 39
    "Brush Swirl"  # note 40
    "Low Floor Tom"  # note 41
    "Closed Hi-Hat"  # note 42
    "High Floor Tom"  # note 43
    "Pedal Hi-Hat"  # note 44
    "Low Tom"  # note 45
    "Open Hi-Hat"  # note 46
    "Low-Mid Tom"  # note 47
    "Hi-Mid Tom"  # note 48
    "Crash Cymbal 1"  # note 49
    "High Tom"  # note 50
    "Ride Cymbal 1"  # note 51
    "Chinese Cymbal"  # note 52
    "Ride Bell"  # note 53
    "Tambourine"  # note 54
    "Splash Cymbal"  # note 55
    "Cowbell"  # note 56
    "Crash Cymbal 2"  # note 57
    "Vibraslap"  # note 58
    "Ride Cymbal 2"  # note 59
    "Hi Bongo"  # note 60
    "Low Bongo"  # note 61
    "Mute Hi Conga"  # note 62
    "Open Hi Conga"  # note 63
    "Low Conga"  # note 64
    "High Timbale"  # note 65
    "Low Timbale"  # note 66
    "High Agogo"  # note 67
    "Low Agogo"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Short Whistle"  # note 71
    "Long Whistle"  # note 72
    "Short Guiro"  # note 73
    "Long Guiro"  # note 74
    "Claves"  # note 75
    "Hi Wood Block"  # note 76
    "Low Wood Block"  # note 77
    "Mute Cuica"  # note 78
    "Open Cuica"  # note 79
    "Mute Triangle"  # note 80
    "Open Triangle"  # note 81
    "Shaker"  # note 82
    "Jingle Bell"  # note 83
    "Belltree"  # note 84
    "Castanets"  # note 85
    "Mute Surdo"  # note 86
    "Open Surdo"  # note 87
}

# Drum names of the orchestra kit, notes 27 to 87.
'STR#' 1012 lang us {
    "Closed Hi-Hat"  # note 27
    "Pedal Hi-Hat"  # note 28
    "Open Hi-Hat"  # note 29
    "Ride Cymbal"  # note 30
    "Sticks"  # note 31
    "Square Click"  # note 32
    "Metronome Click"  # note 33
    "Metronome Bell"  # note 34
    "Acoustic Bass Drum"  # note 35
    "Bass Drum 1"  # note 36
    "Side Stick"  # note 37
    "Concert Snare"  # note 38
    "Castanets"  # note 39
    "Concert Snare"  # note 40
    "Timpani F"  # note 41
    "Timpani F#"  # note 42
    "Timpani G"  # note 43
    "Timpani G#"  # note 44
    "Timpani A"  # note 45
    "Timpani A#"  # note 46
    "Timpani B"  # note 47
    "Timpani C"  # note 48
    "Timpani C#"  # note 49
    "Timpani D"  # note 50
    "Timpani D#"  # note 51
    "Timpani E"  # note 52
    "Timpani F"  # note 53
    "Tambourine"  # note 54
    "Splash Cymbal"  # note 55
    "Cowbell"  # note 56
    "Crash Cymbal 2"  # note 57
    "Vibraslap"  # note 58
    "Ride Cymbal 2"  # note 59
    "Hi Bongo"  # note 60
    "Low Bongo"  # note 61
    "Mute Hi Conga"  # note 62
    "Open Hi Conga"  # note 63
    "Low Conga"  # note 64
    "High Timbale"  # note 65
    "Low Timbale"  # note 66
    "High Agogo"  # note 67
    "Low Agogo"  # note 68
    "Cabasa"  # note 69
    "Maracas"  # note 70
    "Short Whistle"  # note 71
    "Long Whistle"  # note 72
    "Short Guiro"  # note 73
    "Long Guiro"  # note 74
    "Claves"  # note 75
    "Hi Wood Block"  # note 76
    "Low Wood Block"  # note 77
    "Mute Cuica"  # note 78
    "Open Cuica"  # note 79
    "Mute Triangle"  # note 80
    "Open Triangle"  # note 81
    "Shaker"  # note 82
    "Jingle Bell"  # note 83
    "Belltree"  # note 84
    "Castanets"  # note 85
    "Mute Surdo"  # note 86
    "Open Surdo"  # note 87
}

# Drum names of the sound effects kit, notes 27 to 87.
'STR#' 1013 lang us {
    "High Q"  # note 27
    "Slap"  # note 28
    "Scratch Push"  # note 29
    "Scratch Pull"  # note 30
    "Sticks"  # note 31
    "Square Click"  # note 32
    "Metronome Click"  # note 33
    "Metronome Bell"  # note 34
    "Acoustic Bass Drum"  # note 35
    "Bass Drum 1"  # note 36
    "Side Stick"  # note 37
    "Acoustic Snare"  # note 38
    "High Q"  # note 39
    "Slap"  # note 40
    "Scratch Push"  # note 41
    "Scratch Pull"  # note 42
    "Sticks"  # note 43
    "Square Click"  # note 44
    "Metronome Click"  # note 45
    "Metronome Bell"  # note 46
    "Guitar Fret Noise"  # note 47
    "Guitar Cutting Noise Up"  # note 48
    "Guitar Cutting Noise Down"  # note 49
    "Double Bass Slap"  # note 50
    "Flute Key Click"  # note 51
    "Laughing"  # note 52
    "Screaming"  # note 53
    "Punch"  # note 54
    "Heart Beat"  # note 55
    "Footsteps 1"  # note 56
    "Footsteps 2"  # note 57
    "Applause"  # note 58
    "Door Creaking"  # note 59
    "Door"  # note 60
    "Scratch"  # note 61
    "Wind Chimes"  # note 62
    "Car Engine"  # note 63
    "Car Stop"  # note 64
    "Car Pass"  # note 65
    "Car Crash"  # note 66
    "Siren"  # note 67
    "Train"  # note 68
    "Jet Plane"  # note 69
    "Helicopter"  # note 70
    "Starship"  # note 71
    "Gun Shot"  # note 72
    "Machine Gun"  # note 73
    "Laser Gun"  # note 74
    "Explosion"  # note 75
    "Dog"  # note 76
    "Horse Gallop"  # note 77
    "Birds"  # note 78
    "Rain"  # note 79
    "Thunder"  # note 80
    "Wind"  # note 81
    "Seashore"  # note 82
    "Stream"  # note 83
    "Bubbles"  # note 84
    "Castanets"  # note 85
    "Mute Surdo"  # note 86
    "Open Surdo"  # note 87
}

# A jump's label: the pass on which it jumps, then its sign.
'STR#' 1023 lang us {
    "%s time: sign %d"  # 1
}

# The measure ruler's pop-up menu.
'STR#' 1036 lang us {
    "Normal widths"  # 1
    "Widen crowded measures"  # 2
}
