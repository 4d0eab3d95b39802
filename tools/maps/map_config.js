// What the converter makes of the atlases: per map the atlas file, the
// projection and the points it is fitted on, the insets, the small items
// nudged or magnified, the island rings left out, and the screen areas the
// quiz writes text over (nothing may be drawn there).
'use strict';

module.exports = {
    usa: {
        atlas: 'us-atlas/states-10m.json',
        object: 'states',
        table: 'kUsaItems',
        quit: 'kUsaQuit',
        // US Albers: the standard parallels of the national atlas.
        projection: { p1: 29.5, p2: 45.5, lon0: -96, lat0: 37.5 },
        // Anchors: a point on the ground of an item and where it goes on the
        // screen (its zone's middle unless 'marker', its marker's middle, or a
        // pixel). The projection is scaled and shifted onto them.
        fit: [
            ['California', -120.3, 37.6],
            ['Texas', -99.5, 31.6],
            ['Massachusetts', -71.8, 42.3, 'marker'],
        ],
        // The rubber sheet takes each anchor the rest of the way (pixels of
        // reach).
        warpRadius: 30,
        // Massachusetts a little larger than life, to hold its marker.
        magnify: { Massachusetts: { factor: 1.5, inner: 3, outer: 9 } },
        // Parts that belong to an item of the quiz.
        merge: { 'District of Columbia': 'Maryland' },
        // Drawn in a frame of their own, fitted into the frame less a margin;
        // `keep` chooses the polygons shown (by the longitude of their first
        // point).
        insets: {
            Alaska: {
                projection: { p1: 55, p2: 65, lon0: -154, lat0: 50 },
                frame: [3, 0, 42, 38],
                margin: 3,
                keep: ([lon]) => lon > -170 && lon < -129,
                pin: [-152, 64.5],
            },
            Hawaii: {
                projection: { p1: 8, p2: 18, lon0: -157, lat0: 0 },
                frame: [4, 146, 105, 192],
                margin: 9,
                keep: ([lon]) => lon > -161 && lon < -154,
                pin: [-155.5, 19.6],  // the Big Island under the marker
            },
        },
        // Items too small to touch, drawn again as a box off the coast with
        // a leader line to the item: box x1, y1, x2, y2 and the item's point.
        callouts: {
            Vermont: { box: [262, 30, 275, 41], to: [-72.7, 44.0] },
            'New Hampshire': { box: [278, 30, 291, 41], to: [-71.6, 43.6] },
            'Rhode Island': { box: [297, 69, 311, 82], to: [-71.5, 41.7] },
            Connecticut: { box: [297, 84, 311, 95], to: [-72.7, 41.6] },
            'New Jersey': { box: [297, 97, 311, 108], to: [-74.4, 40.2] },
            Delaware: { box: [297, 110, 311, 121], to: [-75.5, 38.9] },
            Maryland: { box: [297, 123, 311, 134], to: [-76.7, 39.0] },
        },
        ignore: ['American Samoa', 'Guam', 'Commonwealth of the Northern Mariana Islands', 'Puerto Rico',
                 'United States Virgin Islands'],
        // The map's own panel: the question line above it, the messages below.
        panel: [0, 16, 319, 175],
    },
    europe: {
        atlas: 'world-atlas/countries-50m.json',
        object: 'countries',
        land: 'land',
        table: 'kEuropeItems',
        quit: 'kEuropeQuit',
        projection: { p1: 40, p2: 56, lon0: 12, lat0: 48 },
        names: {
            'The United Kingdom': 'United Kingdom',
            'The Czech Republic': 'Czechia',
            'Bosnia & Herzegovina': 'Bosnia and Herz.',
        },
        // The part of each country its zone or its marker stands for; the
        // projection is scaled and shifted onto these, then the rubber sheet
        // takes each the rest of the way.
        fit: [
            ['Portugal', -8, 40.6],
            ['Spain', -3.6, 40.6],
            ['France', 2.4, 46.6],
            ['The United Kingdom', -2.0, 54.0],
            ['The United Kingdom', -4.2, 58.4, [95, 21]],
            ['Ireland', -8.0, 53.3],
            ['Luxembourg', 6.1, 49.65, 'marker'],
            ['Belgium', 3.7, 50.95, 'marker'],
            ['Netherlands', 6.0, 52.3, 'marker'],
            ['Netherlands', 7.0, 52.0, [149, 58]],
            ['Denmark', 9.4, 56.4, 'marker'],
            ['Germany', 10.4, 51.1],
            ['Poland', 19.3, 52.1],
            ['The Czech Republic', 15.4, 49.8],
            ['Slovakia', 19.5, 48.7],
            ['Switzerland', 7.8, 46.4],
            ['Austria', 14.4, 47.6],
            ['Hungary', 19.4, 47.2],
            ['Romania', 24.9, 45.9],
            ['Bulgaria', 25.3, 42.7],
            ['Serbia', 20.7, 44.1],
            ['Slovenia', 14.5, 46.0, 'marker'],
            ['Croatia', 15.8, 44.2, 'marker'],
            ['Macedonia', 21.3, 41.6, 'marker'],
            ['Albania', 20.35, 41.1, 'marker'],
            ['Greece', 22.25, 39.6, 'marker'],
            ['Italy', 11.5, 44.4],
            ['Bosnia & Herzegovina', 17.8, 44.2],
        ],
        // The rubber sheet: anchors' residuals spread over this radius (pixels).
        warpRadius: 14,
        // Countries shown larger than life, around their middle.
        magnify: {
            Luxembourg: { factor: 2.2, inner: 4, outer: 13 },
            Macedonia: { factor: 1.35, inner: 5, outer: 12 },
            Albania: { factor: 1.25, inner: 4, outer: 10 },
        },
        // Island rings moved by (dx, dy) pixels, found by a point inside them:
        // Sicily and Crete clear of the message lines below the map (and
        // Crete of the quit zone).
        nudge: [
            { item: 'Italy', inside: [14.2, 37.5], by: [0, -3] },
            { item: 'Greece', inside: [24.9, 35.2], by: [-16, -9] },
        ],
        view: { lon: [-12, 45], lat: [34, 72] },
        panel: [0, 16, 319, 175],
    },
};
